#pragma once

#include "Files/ErrorText.h"
#include "Files/OutputFile.h"
#include "LimitsFile.h"
#include "NearRunFileNames.h"
#include "ReportFormat.h"
#include "RunFile.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

class TSummary;
class TWorkbook;
class TWorkbookSoFar;

// Corvell's processing class: reads the run files "<index>.txt" of an index range from the
// current directory and writes the peak report.
class TDataStore {
  public:
    // Why the last Tabulate returned false.
    enum class Failure {
        None,
        OutputIsRunFile,  // the report is a run file of the range; nothing was written
        OutputNotReport,  // the report path names a file that is not a peak report, or one
                          // that cannot be read to tell; nothing was written
        OutputUnwritable, // the report could not be opened
        OutputHeld,       // another program is writing the report; nothing was written
        OutputCut,        // a write to the report failed: it holds the rows of RowsWritten
        Stopped,          // Stop was called: the report holds the rows before, each whole
        StartAboveEnd,    // the range has no index; nothing was opened or written
        OutputNotResumed, // resuming, the report holds what cannot be gone on with (Resume.h)
    };
    using ProgressHandler = std::function<void(std::int64_t rowsDone, std::int64_t rowsAll)>;
    using ProblemHandler = std::function<void(const Problem& problem)>;
    using RunHandler = std::function<void(std::int64_t index, const PeakNumbers& values)>;
    // Waits until run file index may be read; false ends the report before its row.
    using RunFileWait = std::function<bool(std::int64_t index)>;
    // Told of the rows a resumed report keeps, from the range's start, before any is written.
    using KeptHandler = std::function<void(std::int64_t rows)>;

    // How many run files are read at once by default: enough to hide the time a file server
    // takes to answer each request.
    static constexpr int kDefaultJobs = 32;
    static_assert(kDefaultJobs == 32, "velmora's help (velmora/Options.cpp) names this default");
    // How long the next row waits for its run file between calls of the wait handler.
    static constexpr std::chrono::milliseconds kWaitTick{20};

    TDataStore();

    // Writes the peak report for the indices from startIndex to endIndex to outputPath (nothing,
    // and the file is not opened, when start is above end), one flushed row at a time, in index
    // order, in the format set or else the one its name picks. A number that could not be read is
    // written as nan (an empty cell in a table). The file is opened once, and settled on the file
    // opened before it is emptied: it is not a run file of the range, no other program of ours is
    // writing it (it is then held until the report is written), and, unless SetReplaceAny allows
    // any, it is empty or a peak report. Returns false when the report was not written whole (see
    // LastFailure); missing or incomplete run files do not make it fail. A report that a
    // failed write cuts short is cut back to its last whole row. Each problem goes to the
    // problem handler just before its row is written: the run files that were missing or
    // incomplete, in index order, and, last, the report when it failed.
    bool Tabulate(int startIndex, int endIndex, const char* outputPath);
    // The same, written to report, a regular file the caller has opened (standard output,
    // say), after what it holds, in the format set or else the fixed-width one; reportName
    // names it in problems. Refused as a run file of the range, or one that another program
    // of ours is writing, it is not written; cut short, it is cut back to its last whole row.
    bool Tabulate(int startIndex, int endIndex, TOutputFile& report, const std::string& reportName);
    // The same, written to report, a stream the caller has opened (a terminal, a pipe), in the
    // format set or else the fixed-width one; reportName names it in problems, and
    // reportIdentity is the file it writes to, if it is one. A binary format's stream must
    // write its bytes unchanged.
    bool Tabulate(int startIndex, int endIndex, std::ostream& report, const std::string& reportName,
                  const std::optional<FileIdentity>& reportIdentity);

    // What the report holds after rows rows of startIndex to endIndex: "rows 1 to 194 of 1 to
    // 1000", "no rows of 1 to 1000"; noun names the rows.
    static std::string RowsHeld(int startIndex, int endIndex, std::int64_t rows,
                                const std::string& noun = "rows");

    // What a range of startIndex above endIndex is told, the indices named by their names:
    // "START 90 is above END 1: nothing was written".
    static std::string StartAboveEnd(int startIndex, int endIndex,
                                     const std::string& startName = "START",
                                     const std::string& endName = "END");

    Failure LastFailure() const { return failure; }
    // The rows that the last Tabulate wrote whole, from startIndex on.
    std::int64_t RowsWritten() const { return rowsWritten; }
    // The report's problem when the last Tabulate returned false: its path and the reason.
    const Problem& LastFailureProblem() const { return failureProblem; }
    // What the existing file is that the last Tabulate refused to replace (OutputNotReport), as
    // it follows the file's name: "exists and is not a peak report".
    const std::string& RefusedOutput() const { return refusedOutput; }
    // How many run files of the last Tabulate were missing, of the rows it wrote.
    std::int64_t RunFilesMissing() const { return runFilesMissing; }
    // Why the write failed that cut the last report short, if one did.
    const std::optional<SystemError>& WriteError() const { return writeError; }
    // How many run files are read at once, ahead of the row being written, on threads of their
    // own; 1 reads each run file in turn as its row is written. The report and the problems
    // are the same whatever the number.
    void SetJobs(int count) { jobs = count > 1 ? count : 1; }
    // Whether Tabulate may replace an existing file that is not a peak report, as a user who
    // has been asked may allow.
    void SetReplaceAny(bool replace) { replaceAny = replace; }
    // The format of the reports written; unset, each path picks its own.
    void SetFormat(std::optional<ReportFormat> chosen) { format = chosen; }
    const std::optional<ReportFormat>& Format() const { return format; }
    // The limits that a workbook's summary judges its runs against, and the file they come
    // from; unset, the range's own.
    void SetWorkbookLimits(const RangeLimits& limits, const std::string& source) {
        workbookLimits = limits;
        workbookLimitsSource = source;
    }
    // Called after each report row; never null.
    void SetProgressHandler(ProgressHandler handler);
    // Called with the progress so far each time the next row has waited kWaitTick for its run
    // file to be read, so that a caller can keep a window alive; never null.
    void SetWaitHandler(ProgressHandler handler);
    // Called with each problem: a run file that was missing or incomplete, or the report
    // itself; never null.
    void SetProblemHandler(ProblemHandler handler);
    // Called with the numbers of each run, as the doubles its file gives (NaN for none), once
    // its row is written whole, before the progress handler; never null.
    void SetRunHandler(RunHandler handler);
    // Whether a report opened by name keeps what it holds and goes on after it: a report of
    // the same range and format, ending on a whole row, keeps its head and rows, and the rows
    // after them are written (none when it is whole); an empty file gets the whole report;
    // anything else is refused (OutputNotResumed) and kept as it is.
    void SetResume(bool resume) { resuming = resume; }
    // Called before each run file is read (so they are read in turn); null: none.
    void SetRunFileWait(RunFileWait wait) { awaitRunFile = std::move(wait); }
    // Called once with the rows a resumed report keeps, when it keeps any; null: none.
    void SetKeptHandler(KeptHandler handler) { keptRows = std::move(handler); }
    // Asks the Tabulate under way, or the next one, to end after the row being written; from a
    // handler, another thread or a signal handler. Nothing takes the request back.
    void Stop() { stopRequested = true; }
    // While a workbook whose run files are waited for (SetRunFileWait) is being made: makes the
    // workbook of the rows written so far beside it and puts it in its place, unless the one
    // there holds them already; the workbook's problem when it could not, nullopt else.
    std::optional<Problem> RenewWorkbook();

  private:
    void Begin(int startIndex, int endIndex);
    bool OpenReport(TOutputFile& report, const char* outputPath);
    bool MayBeWritten(TOutputFile& report, const std::string& reportName, bool holdsAReport);
    bool KeepRows(TOutputFile& report, const char* outputPath);
    bool WriteToFile(TOutputFile& report, const std::string& reportName);
    bool WriteWhole(const char* text, std::size_t size);
    bool Cut(const std::string& reportName);
    bool WriteReport(int startIndex, int endIndex, const std::string& reportName);
    // Gives the read of the run file of index; false when a stop came first.
    using RunFileSource = std::function<bool(std::int64_t index, RunFileRead& read)>;
    std::int64_t WriteRows(std::int64_t first, std::int64_t last, const RunFileSource& source);
    std::int64_t WriteRowsReadAhead(std::int64_t first, std::int64_t last);
    std::int64_t WriteRowsInTurn(std::int64_t first, std::int64_t last);
    bool WriteRow(int index, const RunFileRead& read);
    // The workbook report (DataWorkbook.cpp): made beside report and put in its place.
    bool WriteWorkbook(TOutputFile& report, const char* outputPath);
    bool WriteWorkbookRow(int index, const RunFileRead& read, const std::string& problems);
    std::string AddWorkbookSheets(TWorkbook& book, TSummary& figures);
    std::string HeldSoFar(const std::optional<std::int64_t>& rows) const;
    bool Fail(Failure why, const std::string& file, const std::string& message,
              bool sentence = false);

    TTextReader inFile;
    TOutputFile* file = nullptr;    // the report, when it is a file
    std::ostream* stream = nullptr; // else the caller's stream
    TWorkbook* workbook = nullptr;  // or the workbook being made
    std::string row;                // the row being written
    std::string native;             // on Windows a text with CR LF line ends, as it is written

    // The figures of the runs of the workbook being made, and the limits they are judged by.
    TSummary* workbookFigures = nullptr;
    TWorkbookSoFar* workbookSoFar = nullptr; // of a followed workbook
    TOutputFile* workbookReport = nullptr;   // the file it replaces, held
    std::string workbookName;                // as the problems name it
    std::optional<RangeLimits> workbookLimits;
    std::string workbookLimitsSource;

    Failure failure = Failure::None;
    Problem failureProblem;
    std::optional<FileIdentity> reportIdentity;
    std::int64_t rowsWritten = 0;
    std::int64_t runFilesMissing = 0;
    std::int64_t rowsKept = 0; // of a resumed report, before the rows written
    bool headKept = false;     // a resumed report's head is there already
    std::string refusedOutput;
    int rangeStart = 0;
    int rangeEnd = 0;
    std::uint64_t wholeBytes = 0; // the bytes of the head and the rows written whole to file
    std::optional<SystemError> writeError; // why the first failed write failed
    bool replaceAny = false;
    std::optional<ReportFormat> format;
    TNearRunFileNames nearNames; // of the current folder, for the run files that are missing
    ReportFormat writing = ReportFormat::Fixed; // the format of the report being written
    int jobs = kDefaultJobs;
    std::atomic<bool> stopRequested = false;
    static_assert(std::atomic<bool>::is_always_lock_free); // so that a signal handler may stop
    ProgressHandler progress;
    ProgressHandler waiting;
    ProblemHandler problem;
    RunHandler runRead;
    bool resuming = false;
    RunFileWait awaitRunFile;
    KeptHandler keptRows;
};
