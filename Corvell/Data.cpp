#include "Data.h"

#include "ExistingOutput.h"
#include "Files/DeviceNames.h"
#include "Files/ErrorText.h"
#include "Files/FullPath.h"
#include "ReadAhead.h"
#include "Resume.h"
#include "RunFileName.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace {

void NoProgress(std::int64_t, std::int64_t) {}
void NoRunHandler(std::int64_t, const PeakNumbers&) {}

const char* const kIsRunFile = "is one of the run files of the range; nothing was written";
const char* const kHeld = "is being written by another program; nothing was written";
const char* const kWorkbookNamed =
    "cannot take a workbook, which is written to a named OUTPUT only; nothing was written";

// The system's reason as it goes on a sentence: "no space left on device".
std::string InSentence(std::string reason) {
    if (reason.size() > 1 && std::isupper(static_cast<unsigned char>(reason[0])) &&
        std::islower(static_cast<unsigned char>(reason[1])))
        reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason;
}

} // namespace

TDataStore::TDataStore()
    : progress(NoProgress), waiting(NoProgress), problem([](const Problem&) {}),
      runRead(NoRunHandler) {}

void TDataStore::SetProgressHandler(ProgressHandler handler) {
    progress = handler ? std::move(handler) : NoProgress;
}

void TDataStore::SetRunHandler(RunHandler handler) {
    runRead = handler ? std::move(handler) : NoRunHandler;
}

void TDataStore::SetWaitHandler(ProgressHandler handler) {
    waiting = handler ? std::move(handler) : NoProgress;
}

void TDataStore::SetProblemHandler(ProblemHandler handler) {
    problem = handler ? std::move(handler) : [](const Problem&) {};
}

std::string TDataStore::RowsHeld(int startIndex, int endIndex, std::int64_t rows,
                                 const std::string& noun) {
    std::string held = "no " + noun;
    if (rows > 0)
        held = noun + " " + std::to_string(startIndex) + " to " +
               std::to_string(std::int64_t{startIndex} + rows - 1);
    return held + " of " + std::to_string(startIndex) + " to " + std::to_string(endIndex);
}

std::string TDataStore::StartAboveEnd(int startIndex, int endIndex, const std::string& startName,
                                      const std::string& endName) {
    return startName + " " + std::to_string(startIndex) + " is above " + endName + " " +
           std::to_string(endIndex) + ": nothing was written";
}

void TDataStore::Begin(int startIndex, int endIndex) {
    failure = Failure::None;
    failureProblem = {};
    rowsWritten = 0;
    runFilesMissing = 0;
    rowsKept = 0;
    headKept = false;
    refusedOutput.clear();
    rangeStart = startIndex;
    rangeEnd = endIndex;
    wholeBytes = 0;
    writeError.reset();
    nearNames = TNearRunFileNames(); // the folder may have changed since the last run
}

// A path that Windows takes for a device, or that opens a run file of the range by its name, is
// refused before it is opened, so that no file is made; the file opened is settled on its handle,
// for another name of it and for a name that another program links elsewhere meanwhile. Each run
// file is compared with it as it is read, too, for one that a link makes the report only once the
// report exists.
bool TDataStore::Tabulate(int startIndex, int endIndex, const char* outputPath) {
    Begin(startIndex, endIndex);
    if (startIndex > endIndex)
        return Fail(Failure::StartAboveEnd, outputPath, StartAboveEnd(startIndex, endIndex));
    if (const std::string device = WindowsDeviceInPath(outputPath); !device.empty())
        return Fail(Failure::OutputUnwritable, outputPath, "cannot be written: " + device);
    if (OpensRunFileOfRangeByName(outputPath, startIndex, endIndex))
        return Fail(Failure::OutputIsRunFile, outputPath, kIsRunFile);
    writing = format.value_or(ReportFormatOfPath(outputPath));
    if (const std::string refused = UnwrittenFormatOfPath(outputPath); !refused.empty())
        return Fail(Failure::OutputUnwritable, outputPath,
                    "cannot be written: " + refused + "; nothing was written");
    TOutputFile report;
    if (!OpenReport(report, outputPath))
        return false;
    if (writing == ReportFormat::Xlsx)
        return WriteWorkbook(report, outputPath);
    return WriteToFile(report, outputPath);
}

// Opens the report at outputPath, settles on the file opened that it may be written over and
// empties it; false, with the problem handed on, when it may not or cannot be.
bool TDataStore::OpenReport(TOutputFile& report, const char* outputPath) {
    switch (report.Open(outputPath)) {
    case TOutputFile::Opening::Opened:
        break;
    case TOutputFile::Opening::Folder:
        return Fail(Failure::OutputUnwritable, outputPath,
                    std::string("cannot be written: ") + kFolderHasTheName);
    case TOutputFile::Opening::Held:
        return Fail(Failure::OutputHeld, outputPath, kHeld, true);
    case TOutputFile::Opening::Unopenable:
        return Fail(Failure::OutputUnwritable, outputPath, "cannot be written: " + report.Why());
    }
    if (!report.IsRegular())
        return true; // a device or a FIFO is written as it is
    // What the file holds is read first: a peak report, or nothing, is looked for under other
    // names only when it has them. A file that this run made holds nothing.
    const ExistingOutput existing =
        !replaceAny || report.Made().empty() ? LookAtExistingOutput(report) : ExistingOutput{};
    if (!MayBeWritten(report, outputPath, existing.kind == ExistingOutput::Kind::Replaceable)) {
        // A run file that this run made (through a link that dangled) is taken back.
        if (failure == Failure::OutputIsRunFile)
            report.RemoveMade();
        return false;
    }
    // A workbook has no rows to go on after: it is made whole again, over one of ours.
    if (resuming && writing != ReportFormat::Xlsx)
        return KeepRows(report, outputPath);
    // Only nothing or a peak report is replaced unasked.
    if (!replaceAny && existing.kind != ExistingOutput::Kind::Replaceable) {
        refusedOutput = ExistingOutputText(existing);
        return Fail(Failure::OutputNotReport, outputPath, refusedOutput + "; nothing was written",
                    true);
    }
    // A workbook is made beside the file, which stays as it is until the workbook replaces it.
    if (writing != ReportFormat::Xlsx && !report.Empty())
        return Fail(Failure::OutputUnwritable, outputPath, "cannot be written: " + report.Why());
    return true;
}

// Keeps what report, a regular file opened at outputPath, holds of the report, to go on after
// it; false, with the problem handed on, when it holds anything else.
bool TDataStore::KeepRows(TOutputFile& report, const char* outputPath) {
    const KeptReport kept = ReadKeptReport(report, writing, rangeStart, rangeEnd);
    if (!kept.refusal.empty())
        return Fail(Failure::OutputNotResumed, outputPath,
                    kept.refusal + "; it cannot be resumed; nothing was written", true);
    if (!report.GoOnAfter(kept.bytes))
        return Fail(Failure::OutputUnwritable, outputPath, "cannot be written: " + report.Why());
    rowsKept = kept.rows;
    headKept = kept.bytes > 0;
    return true;
}

// Whether report, a regular file open, is neither a run file of the range nor written by
// another program of ours, which it is then held from. holdsAReport: as for IsRunFileOfRange.
bool TDataStore::MayBeWritten(TOutputFile& report, const std::string& reportName,
                              bool holdsAReport) {
    if (IsRunFileOfRange(report, rangeStart, rangeEnd, holdsAReport))
        return Fail(Failure::OutputIsRunFile, reportName, kIsRunFile);
    if (!report.Hold())
        return Fail(Failure::OutputHeld, reportName, kHeld, true);
    return true;
}

bool TDataStore::Tabulate(int startIndex, int endIndex, TOutputFile& report,
                          const std::string& reportName) {
    Begin(startIndex, endIndex);
    if (startIndex > endIndex)
        return Fail(Failure::StartAboveEnd, reportName, StartAboveEnd(startIndex, endIndex));
    writing = format.value_or(ReportFormat::Fixed);
    if (writing == ReportFormat::Xlsx)
        return Fail(Failure::OutputUnwritable, reportName, kWorkbookNamed);
    // Taken as it is, with whatever it holds: every other name of it counts.
    if (!MayBeWritten(report, reportName, false))
        return false;
    return WriteToFile(report, reportName);
}

// Writes the report to report, an open file, and closes it.
bool TDataStore::WriteToFile(TOutputFile& report, const std::string& reportName) {
    reportIdentity = report.Identity();
    file = &report;
    bool written = WriteReport(rangeStart, rangeEnd, reportName);
    file = nullptr;
    if (!report.Close() && failure != Failure::OutputCut) {
        writeError = report.Error();
        written = Cut(reportName);
    }
    return written;
}

bool TDataStore::Tabulate(int startIndex, int endIndex, std::ostream& report,
                          const std::string& reportName,
                          const std::optional<FileIdentity>& identity) {
    Begin(startIndex, endIndex);
    if (startIndex > endIndex)
        return Fail(Failure::StartAboveEnd, reportName, StartAboveEnd(startIndex, endIndex));
    if (identity && RunFileOfRangeThatIs(*identity, startIndex, endIndex, false))
        return Fail(Failure::OutputIsRunFile, reportName, kIsRunFile);
    reportIdentity = identity;
    writing = format.value_or(ReportFormat::Fixed);
    if (writing == ReportFormat::Xlsx)
        return Fail(Failure::OutputUnwritable, reportName, kWorkbookNamed);
    stream = &report;
    const bool written = WriteReport(startIndex, endIndex, reportName);
    stream = nullptr;
    return written;
}

// Writes the report; false, with the problem handed on, when a write failed or a stop came.
bool TDataStore::WriteReport(int startIndex, int endIndex, const std::string& reportName) {
    const std::string head = ReportHead(writing, startIndex, endIndex);
    if (!headKept && !WriteWhole(head.data(), head.size()))
        return Cut(reportName);
    if (rowsKept > 0 && keptRows)
        keptRows(rowsKept);
    rowsWritten = rowsKept;
    // 64-bit indices, so that an end of INT_MAX ends the loop instead of overflowing.
    const std::int64_t first = std::int64_t{startIndex} + rowsKept;
    const std::int64_t last = endIndex;
    const std::int64_t rowsAll = std::max<std::int64_t>(last - startIndex + 1, 0);
    const std::int64_t rows = jobs > 1 && last > first && !awaitRunFile
                                  ? WriteRowsReadAhead(first, last)
                                  : WriteRowsInTurn(first, last);
    if (writeError)
        return Cut(reportName);
    if (rows < rowsAll) {
        failure = Failure::Stopped;
        return false;
    }
    return true;
}

// Writes the rows of first to last, each from the read that source gives for its index, until
// a write fails or a stop is asked for. Returns how many rows were written whole, which
// RowsWritten says too, up to date before anyone is told of the row.
std::int64_t TDataStore::WriteRows(std::int64_t first, std::int64_t last,
                                   const RunFileSource& source) {
    const std::int64_t rowsAll = last - rangeStart + 1;
    RunFileRead read;
    for (std::int64_t index = first; index <= last && !stopRequested && source(index, read);
         ++index) {
        if (!WriteRow(static_cast<int>(index), read))
            break;
        ++rowsWritten;
        runRead(index, read.values);
        progress(rowsWritten, rowsAll);
    }
    return rowsWritten;
}

std::int64_t TDataStore::WriteRowsInTurn(std::int64_t first, std::int64_t last) {
    return WriteRows(first, last, [this](std::int64_t index, RunFileRead& read) {
        if (awaitRunFile && !awaitRunFile(index))
            return false;
        ReadRunFile(inFile, RunFileName(static_cast<int>(index)), reportIdentity,
                    NumberStyleOf(writing), read);
        return true;
    });
}

std::int64_t TDataStore::WriteRowsReadAhead(std::int64_t first, std::int64_t last) {
    const std::int64_t threads = std::min<std::int64_t>(jobs, last - first + 1);
    std::optional<TReadAhead> ahead;
    try {
        ahead.emplace(first, last, static_cast<int>(threads), reportIdentity,
                      NumberStyleOf(writing));
    } catch (const std::system_error&) {
        return WriteRowsInTurn(first, last); // the system would start no thread
    }
    const std::int64_t rowsAll = last - rangeStart + 1;
    const std::int64_t rows = WriteRows(first, last, [&](std::int64_t index, RunFileRead& read) {
        while (!ahead->Next(kWaitTick, read)) {
            if (stopRequested)
                return false;
            waiting(index - rangeStart, rowsAll);
        }
        return true;
    });
    // After a stop or a failed write, workers may still be reading a slow file.
    while (!ahead->End(kWaitTick))
        waiting(rows, rowsAll);
    return rows;
}

// Hands on the problems of run file index, then writes its row (its rows, in the long form)
// in one piece; false when the write failed.
bool TDataStore::WriteRow(int index, const RunFileRead& read) {
    if (read.missing)
        ++runFilesMissing;
    std::string problems; // the row's Problem cell in a table or a workbook
    for (const Problem& found : read.problems) {
        const std::optional<std::string> hint =
            read.missing ? nearNames.HintFor(index) : std::nullopt;
        const Problem told = hint ? Problem{found.file, found.line, found.message + *hint} : found;
        problem(told);
        if (writing != ReportFormat::Fixed)
            problems += (problems.empty() ? "" : "; ") + ProblemText(told);
    }
    if (workbook)
        return WriteWorkbookRow(index, read, problems);
    ReportRow(writing, {index, read.numbers, problems, read.missing}, row);
    return WriteWhole(row.data(), row.size());
}

// Writes text to the report, flushed; when all of it went, moves the end of the report's whole
// part past it, else notes why the write failed.
bool TDataStore::WriteWhole(const char* text, std::size_t size) {
#ifdef _WIN32
    // A file of ours gets the line ends that a text stream would give it.
    if (file && !WrittenInBinary(writing)) {
        native.clear();
        for (const char c : std::string_view(text, size))
            native.append(c == '\n' ? "\r\n" : std::string_view(&c, 1));
        text = native.data();
        size = native.size();
    }
#endif
    ClearSystemError();
    bool went = false;
    if (file) {
        went = file->Write(text, size);
        if (!went)
            writeError = file->Error();
    } else {
        stream->write(text, static_cast<std::streamsize>(size));
        stream->flush();
        went = stream->good();
        if (!went)
            writeError = LastSystemError();
    }
    if (went)
        wholeBytes += size;
    return went;
}

// A write to the report failed: a file of ours is cut back to its last whole row; what it
// holds, and why.
bool TDataStore::Cut(const std::string& reportName) {
    if (file)
        file->CutBackTo(wholeBytes);
    const std::string why = InSentence(ReasonText(writeError.value_or(LastSystemError())));
    failure = Failure::OutputCut;
    failureProblem = {reportName, 0,
                      "holds " + RowsHeld(rangeStart, rangeEnd, rowsWritten) + "; " + why, true};
    problem(failureProblem);
    return false;
}

bool TDataStore::Fail(Failure why, const std::string& name, const std::string& message,
                      bool sentence) {
    failure = why;
    failureProblem = {name, 0, message, sentence};
    problem(failureProblem);
    return false;
}
