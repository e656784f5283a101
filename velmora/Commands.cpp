#include "Commands.h"

#include "Corvell/Data.h"
#include "Interruption.h"
#include "Messages.h"
#include "Mistrel/Data.h"
#include "Progress.h"
#include "Text/Numbers.h"

#include <cstdint>
#include <iostream>
#include <limits>

namespace {

// Converts an index argument as the window converts an index box (END before START, as the
// window does), and says why when it cannot: the text is no integer, or one out of range.
bool ConvertIndex(const char* name, const std::string& text, int& index) {
    switch (ParseInteger(text, index)) {
    case Conversion::Done:
        return true;
    case Conversion::OutOfRange:
        PrintError(std::string(name) + ": '" + text + "' is outside the integer range " +
                   std::to_string(std::numeric_limits<int>::min()) + " to " +
                   std::to_string(std::numeric_limits<int>::max()));
        return false;
    case Conversion::WrongForm:
        break;
    }
    PrintError(std::string(name) + ": '" + text + "' is not a valid integer value.");
    return false;
}

// Counts the run files that had problems; a run file's problems come one after another.
class RunFileTally {
  public:
    void Add(const Problem& problem) {
        if (problem.file != lastFile)
            ++files;
        lastFile = problem.file;
    }
    // The last line of a run with problems: how many of the range's run files had them.
    void PrintSummary(int startIndex, int endIndex) const {
        if (files > 0)
            PrintError(std::to_string(files) + " of " +
                       std::to_string(std::int64_t{endIndex} - startIndex + 1) +
                       " run files were missing or incomplete");
    }
    bool Empty() const { return files == 0; }

  private:
    std::int64_t files = 0;
    std::string lastFile;
};

// Writes the report, each problem printed as it is found; false when the report was not
// written whole.
bool WriteReport(int startIndex, int endIndex, const std::string& output, RunFileTally& tally) {
    TDataStore store;
    const bool toStandardOutput = output == "-";
    TabulationBegins(toStandardOutput ? "standard output" : output, startIndex, endIndex);
    Progress progress("rows");
    store.SetProgressHandler([&progress](std::int64_t rows, std::int64_t all) {
        RowsWritten(rows);
        progress.Update(rows, all);
    });
    store.SetProblemHandler([&](const Problem& problem) {
        if (store.LastFailure() == TDataStore::Failure::None)
            tally.Add(problem);
        progress.Print(ProblemText(problem));
    });
    const bool written = toStandardOutput
                             ? store.Tabulate(startIndex, endIndex, std::cout, "standard output")
                             : store.Tabulate(startIndex, endIndex, output.c_str());
    JobEnds();
    return written;
}

// What a sort did.
struct SortOutcome {
    bool read = false;
    std::int64_t problems = 0;
    int groupFilesWritten = 0;
    std::int64_t recordsFiled = 0;
    std::int64_t recordsSkipped = 0;
};

// Sorts the table, each problem printed as it is found.
SortOutcome SortTable() {
    TDataManip sorter;
    std::int64_t problems = 0;
    SortBegins();
    Progress progress("lines written");
    sorter.SetProgressHandler(
        [&progress](std::int64_t lines, std::int64_t all) { progress.Update(lines, all); });
    sorter.SetGroupFileHandler(GroupFileBegins);
    sorter.SetProblemHandler([&](const Problem& problem) {
        ++problems;
        progress.Print(ProblemText(problem));
    });
    const bool read = sorter.Run();
    JobEnds();
    return {read, problems, sorter.GroupFilesWritten(), sorter.RecordsFiled(),
            sorter.RecordsSkipped()};
}

} // namespace

int RunTabulate(const std::string& startText, const std::string& endText,
                const std::string& output) {
    int startIndex = 0;
    int endIndex = 0;
    if (!ConvertIndex("END", endText, endIndex) || !ConvertIndex("START", startText, startIndex))
        return kExitNothingDone;
    RunFileTally tally;
    if (!WriteReport(startIndex, endIndex, output, tally))
        return kExitNothingDone;
    tally.PrintSummary(startIndex, endIndex);
    if (startIndex > endIndex) {
        PrintError("START " + std::to_string(startIndex) + " is above END " +
                   std::to_string(endIndex) + ": the report has no rows");
        return kExitProblems;
    }
    return tally.Empty() ? kExitDone : kExitProblems;
}

int RunSort() {
    const SortOutcome sorted = SortTable();
    if (!sorted.read || sorted.groupFilesWritten == 0)
        return kExitNothingDone;
    const std::int64_t records = sorted.recordsFiled + sorted.recordsSkipped;
    if (records == 0) {
        PrintError("Testdata.txt: no records were sorted; the group files are empty");
        return kExitProblems;
    }
    if (sorted.recordsSkipped > 0)
        PrintError(std::to_string(sorted.recordsSkipped) + " of " + std::to_string(records) +
                   " records were skipped" +
                   (sorted.recordsFiled == 0 ? "; the group files are empty" : ""));
    return sorted.problems == 0 ? kExitDone : kExitProblems;
}
