#include "Data.h"

#include "ExistingOutput.h"
#include "Files/ErrorText.h"
#include "Files/FullPath.h"
#include "ReadAhead.h"
#include "RunFileName.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

void NoProgress(std::int64_t, std::int64_t) {}
void NoRunHandler(std::int64_t, const PeakNumbers&) {}

const char* const kIsRunFile = "is one of the run files of the range; nothing was written";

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

std::string TDataStore::StartAboveEnd(int startIndex, int endIndex) {
    return "START " + std::to_string(startIndex) + " is above END " + std::to_string(endIndex) +
           ": the report has no rows";
}

void TDataStore::Begin(int startIndex, int endIndex) {
    failure = Failure::None;
    failureProblem = {};
    rowsWritten = 0;
    rangeStart = startIndex;
    rangeEnd = endIndex;
    wholeEnd = 0;
    writeError.reset();
    nearNames = TNearRunFileNames(); // the folder may have changed since the last run
}

// Whether the file at outputPath, if any, may be replaced: it is empty or a peak report.
bool TDataStore::MayReplace(const char* outputPath) {
    const ExistingOutput existing = LookAtExistingOutput(outputPath);
    std::string message;
    switch (existing.kind) {
    case ExistingOutput::Kind::Replaceable:
        return true;
    case ExistingOutput::Kind::NotReport:
        message = "exists and is not a peak report; nothing was written";
        break;
    case ExistingOutput::Kind::Unreadable:
        message = "exists and cannot be read to tell whether it is a peak report (" +
                  InSentence(existing.why) + "); nothing was written";
        break;
    }
    failure = Failure::OutputNotReport;
    failureProblem = {outputPath, 0, message, true};
    problem(failureProblem);
    return false;
}

// The report's identity is settled before it is opened, so that no run file is emptied; each
// run file is compared with it as it is read, too, for one that a link makes the report only
// once the report exists.
bool TDataStore::Tabulate(int startIndex, int endIndex, const char* outputPath) {
    Begin(startIndex, endIndex);
    if (NamesRunFileOfRange(outputPath, startIndex, endIndex))
        return Fail(Failure::OutputIsRunFile, outputPath, kIsRunFile);
    if (!replaceAny && !MayReplace(outputPath))
        return false;
    if (IsFolder(outputPath))
        return Fail(Failure::OutputUnwritable, outputPath,
                    std::string("cannot be written: ") + kFolderHasTheName);
    writing = format.value_or(ReportFormatOfPath(outputPath));
    ClearSystemError();
    outFile.open(OpeningPath(outputPath),
                 WrittenInBinary(writing) ? std::ios::out | std::ios::binary : std::ios::out);
    if (!outFile.is_open())
        return Fail(Failure::OutputUnwritable, outputPath,
                    "cannot be written: " + ReasonText(LastSystemError()));
    out = &outFile;
    reportIdentity = IdentityOf(outputPath);
    bool written = WriteReport(startIndex, endIndex, outputPath);
    outFile.close();
    if (outFile.fail() && failure != Failure::OutputCut)
        written = Cut(outputPath);
    if (failure == Failure::OutputCut)
        CutToWholeRows(outputPath);
    return written;
}

// Takes off what a failed write left after the last whole row, where the file allows it.
void TDataStore::CutToWholeRows(const char* outputPath) const {
    const std::filesystem::path place = OpeningPath(outputPath);
    std::error_code error;
    if (!std::filesystem::is_regular_file(place, error))
        return;
    const std::uintmax_t size = std::filesystem::file_size(place, error);
    if (!error && size > static_cast<std::uintmax_t>(wholeEnd))
        std::filesystem::resize_file(place, static_cast<std::uintmax_t>(wholeEnd), error);
}

bool TDataStore::Tabulate(int startIndex, int endIndex, std::ostream& report,
                          const std::string& reportName,
                          const std::optional<FileIdentity>& identity) {
    Begin(startIndex, endIndex);
    if (identity && startIndex <= endIndex &&
        RunFileOfRangeThatIs(*identity, startIndex, endIndex, false))
        return Fail(Failure::OutputIsRunFile, reportName, kIsRunFile);
    reportIdentity = identity;
    writing = format.value_or(ReportFormat::Fixed);
    out = &report;
    const bool written = WriteReport(startIndex, endIndex, reportName);
    out = &outFile;
    return written;
}

// Writes the report to out; false, with the problem handed on, when a write failed.
bool TDataStore::WriteReport(int startIndex, int endIndex, const std::string& reportName) {
    const std::string head = ReportHead(writing, startIndex, endIndex);
    ClearSystemError();
    out->write(head.data(), static_cast<std::streamsize>(head.size()));
    out->flush();
    StillWhole();
    // 64-bit indices, so that an end of INT_MAX ends the loop instead of overflowing.
    const std::int64_t first = startIndex;
    const std::int64_t last = endIndex;
    const std::int64_t rowsAll = std::max<std::int64_t>(last - first + 1, 0);
    const std::int64_t rows =
        jobs > 1 && rowsAll > 1 ? WriteRowsReadAhead(first, last) : WriteRowsInTurn(first, last);
    if (!out->good())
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
    const std::int64_t rowsAll = last - first + 1;
    RunFileRead read;
    for (std::int64_t index = first; index <= last && *out && !stopRequested && source(index, read);
         ++index) {
        WriteRow(static_cast<int>(index), read);
        if (!StillWhole())
            break;
        ++rowsWritten;
        runRead(index, read.values);
        progress(rowsWritten, rowsAll);
    }
    return rowsWritten;
}

std::int64_t TDataStore::WriteRowsInTurn(std::int64_t first, std::int64_t last) {
    return WriteRows(first, last, [this](std::int64_t index, RunFileRead& read) {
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
    const std::int64_t rowsAll = last - first + 1;
    const std::int64_t rows = WriteRows(first, last, [&](std::int64_t index, RunFileRead& read) {
        while (!ahead->Next(kWaitTick, read)) {
            if (stopRequested)
                return false;
            waiting(index - first, rowsAll);
        }
        return true;
    });
    // After a stop or a failed write, workers may still be reading a slow file.
    while (!ahead->End(kWaitTick))
        waiting(rows, rowsAll);
    return rows;
}

// Hands on the problems of run file index, then writes its row (its rows, in the long form)
// in one piece.
void TDataStore::WriteRow(int index, const RunFileRead& read) {
    for (const Problem& found : read.problems) {
        const std::optional<std::string> hint =
            read.missing ? nearNames.HintFor(index) : std::nullopt;
        problem(hint ? Problem{found.file, found.line, found.message + *hint} : found);
    }
    char row[kLongestRow];
    const char* const end = ReportRow(writing, index, read.numbers, row);
    ClearSystemError();
    out->write(row, end - row);
    out->flush();
}

// Whether every write to the report so far went through. Notes where its last whole line ends,
// to cut it back to after a failed write, or why the first failed write failed.
bool TDataStore::StillWhole() {
    if (!out->good()) {
        if (!writeError)
            writeError = LastSystemError();
        return false;
    }
    if (out == &outFile)
        wholeEnd = outFile.tellp();
    return true;
}

// A write to the report failed: what it holds, and why.
bool TDataStore::Cut(const std::string& reportName) {
    const std::string why = InSentence(ReasonText(writeError.value_or(LastSystemError())));
    failure = Failure::OutputCut;
    failureProblem = {reportName, 0,
                      "holds " + RowsHeld(rangeStart, rangeEnd, rowsWritten) + "; " + why, true};
    problem(failureProblem);
    return false;
}

bool TDataStore::Fail(Failure why, const std::string& file, const std::string& message) {
    failure = why;
    failureProblem = {file, 0, message};
    problem(failureProblem);
    return false;
}
