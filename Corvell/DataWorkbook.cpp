// The workbook report of TDataStore: made under a temporary name beside it and put in its place
// only when whole.
#include "Data.h"

#include "Files/CommitRecord.h"
#include "Files/FileSteps.h"
#include "Files/StagedFileNames.h"
#include "Summary.h"
#include "Workbook.h"
#include "WorkbookSoFar.h"
#include "WorkbookSummary.h"
#include "WorkbookTrends.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The folder of path, with its last separator; "" for a name alone.
std::string FolderOf(const std::string& path) {
#ifdef _WIN32
    const std::size_t end = path.find_last_of("/\\:");
#else
    const std::size_t end = path.rfind('/');
#endif
    return end == std::string::npos ? "" : path.substr(0, end + 1);
}

// The folder of path as the library's temporary files take it: without the last separator,
// which the Windows C library's stat refuses, unless it is a root ("/", "C:\\"); "." for a name
// alone. Given no folder it could use, the library makes none of its files elsewhere.
std::string TemporaryFolderOf(const std::string& path) {
    std::string folder = FolderOf(path);
    if (folder.empty())
        return ".";
    const bool separator = folder.back() == '/' || folder.back() == '\\';
    if (separator && folder.size() > 1 && folder[folder.size() - 2] != ':')
        folder.pop_back();
    return folder;
}

// The numbers of a row, read back from their shortest texts: the very doubles they were.
PeakNumbers NumbersOf(const NumberTexts& texts) {
    PeakNumbers numbers;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::string_view text = texts.Text(i);
        numbers[i] = std::numeric_limits<double>::quiet_NaN();
        std::from_chars(text.data(), text.data() + text.size(), numbers[i]);
    }
    return numbers;
}

} // namespace

// What the workbook's file holds when the one being made cannot take its place: the workbook
// of the rows so far last put there (rows of them), if any.
std::string TDataStore::HeldSoFar(const std::optional<std::int64_t>& rows) const {
    if (!rows)
        return "nothing was written";
    return "it holds the workbook of " + RowsHeld(rangeStart, rangeEnd, *rows);
}

bool TDataStore::WriteWorkbook(TOutputFile& report, const char* outputPath) {
    reportIdentity = report.Identity();
    if (!report.IsRegular())
        return Fail(Failure::OutputUnwritable, outputPath,
                    "cannot be written: a workbook is written to a file, not to a device");
    // The file itself, should the name be a link; the temporary has a name in ASCII, which
    // the library's narrow calls open on every system.
    const std::string target = FileOf(outputPath);
    const std::string folder = FolderOf(target);
    const std::string temporary = LeftoverName(folder + "workbook.xlsx", "new");
    const std::int64_t rowsAll = std::max<std::int64_t>(std::int64_t{rangeEnd} - rangeStart + 1, 0);
    std::int64_t rows = 0;
    std::optional<std::int64_t> rowsInPlace; // of a workbook of the rows so far
    std::string why;
    {
        TWorkbook book(temporary, TemporaryFolderOf(target));
        TSummary figures;
        if (workbookLimits)
            figures.SetLimits(*workbookLimits);
        if (!figures.BeginBeside(target, rangeStart, rangeEnd))
            why = "no temporary file beside it for the values of its summary (" +
                  ReasonText(LastSystemError()) + ")";
        // Followed, the workbook of the rows so far takes its place each time a row waits.
        TWorkbookSoFar soFar;
        if (awaitRunFile && why.empty()) {
            if (const std::string failed =
                    soFar.Begin(target, TemporaryFolderOf(target),
                                [folder] { return LeftoverName(folder + "workbook.xlsx", "new"); });
                !failed.empty())
                why = "no temporary file beside it for the problems of its rows (" + failed + ")";
            workbookSoFar = &soFar;
            workbookReport = &report;
            workbookName = outputPath;
        }
        workbook = &book;
        workbookFigures = &figures;
        if (book.Ready() && why.empty())
            rows = jobs > 1 && rowsAll > 1 && !awaitRunFile
                       ? WriteRowsReadAhead(rangeStart, rangeEnd)
                       : WriteRowsInTurn(rangeStart, rangeEnd);
        workbook = nullptr;
        workbookFigures = nullptr;
        rowsInPlace = soFar.RunsInPlace();
        workbookSoFar = nullptr;
        workbookReport = nullptr;
        // After a stop the workbook is closed all the same: it holds the rows written, and
        // the summary of those.
        if (why.empty() && book.Error().empty())
            why = AddWorkbookSheets(book, figures);
        if (why.empty() && book.Error().empty())
            book.Close();
        if (why.empty())
            why = book.Error();
    }
    if (!why.empty()) {
        RemoveName(temporary);
        report.RemoveMade();
        return Fail(Failure::OutputUnwritable, outputPath,
                    "cannot be written: " + why + "; " + HeldSoFar(rowsInPlace));
    }
#ifdef _WIN32
    report.Close(); // Windows renames over no file that is open
#endif
    if (const std::string refused = FileStep::Replace(temporary, target); !refused.empty()) {
        RemoveName(temporary);
        return Fail(Failure::OutputUnwritable, outputPath,
                    "cannot be replaced: " + refused + "; " + HeldSoFar(rowsInPlace));
    }
    report.Close();
    if (rows < rowsAll) {
        failure = Failure::Stopped;
        return false;
    }
    return true;
}

bool TDataStore::WriteWorkbookRow(int index, const RunFileRead& read, const std::string& problems) {
    const PeakNumbers numbers = NumbersOf(read.numbers);
    if (!workbook->AddRun(index, numbers, problems))
        return false;
    workbookFigures->Add(index, numbers);
    if (workbookSoFar)
        workbookSoFar->Add(index, problems);
    return true;
}

std::optional<Problem> TDataStore::RenewWorkbook() {
    if (!workbookSoFar || workbookSoFar->RunsInPlace() == rowsWritten)
        return std::nullopt;
    const std::string why = workbookSoFar->Write(
        *workbookFigures,
        [this](TWorkbook& book, TSummary& figures) { return AddWorkbookSheets(book, figures); },
        *workbookReport);
    // The file in place now is the report that no run file may be; the one it replaced is
    // gone, and its identity may be a new file's.
    reportIdentity = workbookReport->Identity();
    if (why.empty())
        return std::nullopt;
    return Problem{workbookName, 0,
                   "the workbook of the rows so far could not be put in its place: " + why + "; " +
                       HeldSoFar(workbookSoFar->RunsInPlace())};
}

// The sheets after the runs': the summary of the runs written and their trend charts; "" when
// they are added, else why not.
std::string TDataStore::AddWorkbookSheets(TWorkbook& book, TSummary& figures) {
    if (!figures.Settle())
        return "the values of its summary could not be kept beside it";
    const std::string covered = RowsHeld(rangeStart, rangeEnd, figures.Runs(), "runs");
    if (std::string why = AddSummarySheet(book, figures, covered, workbookLimitsSource);
        !why.empty())
        return why;
    return AddTrendsSheet(book, figures, rangeStart);
}
