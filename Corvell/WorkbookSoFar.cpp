#include "WorkbookSoFar.h"

#include "Files/ErrorText.h"
#include "Files/FileSteps.h"
#include "Files/FullPath.h"
#include "Files/OutputFile.h"
#include "Files/StagedFileNames.h"
#include "Summary.h"
#include "Workbook.h"

namespace {

// Longer than the text of any problem (their words from a run file are cut short).
constexpr std::uint64_t kLongestProblem = std::uint64_t{1} << 20;

// The problems kept, read back in index order: each a record of its run's index, its length
// and its text.
class ProblemsReadBack {
  public:
    explicit ProblemsReadBack(const std::string& name) : in(OpeningPath(name), std::ios::binary) {
        Next();
    }
    // The problem of run index, "" for none; false when the file does not read back whole.
    bool Of(std::int64_t index, std::string& problem) {
        problem.clear();
        if (!in.is_open())
            return false;
        if (!more || index != nextIndex)
            return true;
        problem = std::move(next);
        Next();
        return !in.bad();
    }

  private:
    void Next() {
        std::uint64_t size = 0;
        more = in.read(reinterpret_cast<char*>(&nextIndex), sizeof nextIndex) &&
               in.read(reinterpret_cast<char*>(&size), sizeof size);
        // A record longer than any problem's text is a file that does not read back whole.
        if (more && size > kLongestProblem) {
            in.setstate(std::ios::badbit);
            more = false;
        }
        next.assign(more ? static_cast<std::size_t>(size) : 0, '\0');
        more = more && in.read(next.data(), static_cast<std::streamsize>(size));
    }

    std::ifstream in;
    bool more = false;
    std::int64_t nextIndex = 0;
    std::string next;
};

} // namespace

std::string TWorkbookSoFar::Begin(const std::string& file, const std::string& folder,
                                  std::function<std::string()> names) {
    target = file;
    temporaryFolder = folder;
    newWorkbook = std::move(names);
    std::string why;
    problemsName = problemsStage.Stage(target, why);
    if (!problemsName.empty())
        problems.open(OpeningPath(problemsName), std::ios::binary | std::ios::trunc);
    if (problemsName.empty() || !problems.is_open())
        return why.empty() ? ReasonText(LastSystemError()) : why;
    return "";
}

void TWorkbookSoFar::Add(std::int64_t index, const std::string& problem) {
    if (problem.empty())
        return;
    const std::uint64_t size = problem.size();
    problems.write(reinterpret_cast<const char*>(&index), sizeof index);
    problems.write(reinterpret_cast<const char*>(&size), sizeof size);
    problems.write(problem.data(), static_cast<std::streamsize>(size));
}

std::string TWorkbookSoFar::Write(TSummary& figures, const AddSheets& addSheets,
                                  TOutputFile& report) {
    ClearSystemError();
    problems.flush(); // kept open: more runs come after
    if (problems.fail())
        return "the problems of its rows could not be kept beside it (" +
               ReasonText(LastSystemError()) + ")";
    if (!figures.Settle()) // the values spilled so far put on their file, to be read back
        return "the values of its summary could not be kept beside it";
    const std::string made = newWorkbook();
    std::string why;
    {
        TWorkbook book(made, temporaryFolder);
        if (book.Ready())
            why = WriteRuns(book, figures);
        if (why.empty() && book.Error().empty())
            why = addSheets(book, figures);
        if (why.empty() && book.Error().empty())
            book.Close();
        if (why.empty())
            why = book.Error();
    }
    if (!why.empty()) {
        RemoveName(made);
        return why;
    }
    if (why = PutInPlace(made, report); why.empty())
        runsInPlace = figures.Runs();
    return why;
}

std::string TWorkbookSoFar::WriteRuns(TWorkbook& book, TSummary& figures) {
    ProblemsReadBack kept(problemsName);
    bool whole = true;
    std::string problem;
    const bool read = figures.VisitRuns([&](std::int64_t index, const PeakNumbers& values) {
        whole = whole && kept.Of(index, problem) && book.AddRun(index, values, problem);
    });
    if (!read || !whole)
        return book.Error().empty() ? "the values of its rows could not be read back" : "";
    return "";
}

// Renames made over the target and holds the file then there as the report's, on Windows too
// when the rename failed, where the report was closed for it.
std::string TWorkbookSoFar::PutInPlace(const std::string& made, TOutputFile& report) {
#ifdef _WIN32
    report.Close(); // Windows renames over no file that is open
#endif
    std::string refused = FileStep::Replace(made, target);
    if (!refused.empty())
        RemoveName(made);
    if (report.Open(target) != TOutputFile::Opening::Opened)
        return "it could not be opened again (" + report.Why() + ")";
    if (!report.Hold())
        return "another program holds it now";
    return refused;
}
