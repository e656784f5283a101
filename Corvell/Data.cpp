#include "Data.h"

#include "ReadAhead.h"
#include "RunFileName.h"
#include "Text/ErrorText.h"
#include "Text/FullPath.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <iomanip>
#include <optional>
#include <system_error>

namespace {

const char* const kPeakLabels[kPeakLines] = {"Peak 1", "Peak 2", "Peak 3", "Peak 4",
                                             "Peak 5", "Peak 6", "Peak 7", "Peak 8"};

void NoProgress(std::int64_t, std::int64_t) {}

// "File " right-aligned in 20 columns.
constexpr char kRowStart[] = "               File ";

const char* const kIsRunFile = "is one of the run files of the range; nothing was written";

} // namespace

TDataStore::TDataStore()
    : progress(NoProgress), waiting(NoProgress), problem([](const Problem&) {}) {}

void TDataStore::SetProgressHandler(ProgressHandler handler) {
    progress = handler ? std::move(handler) : NoProgress;
}

void TDataStore::SetWaitHandler(ProgressHandler handler) {
    waiting = handler ? std::move(handler) : NoProgress;
}

void TDataStore::SetProblemHandler(ProblemHandler handler) {
    problem = handler ? std::move(handler) : [](const Problem&) {};
}

void TDataStore::Begin() {
    failure = Failure::None;
    failureProblem = {};
    rowsWritten = 0;
}

// The report's identity is settled before it is opened, so that no run file is emptied; each
// run file is compared with it as it is read, too, for one that a link makes the report only
// once the report exists.
bool TDataStore::Tabulate(int startIndex, int endIndex, const char* outputPath) {
    Begin();
    if (NamesRunFileOfRange(outputPath, startIndex, endIndex))
        return Fail(Failure::OutputIsRunFile, outputPath, kIsRunFile);
    outFile.open(OpeningPath(outputPath));
    if (!outFile.is_open())
        return Fail(Failure::OutputUnwritable, outputPath,
                    "cannot be written: " + ErrorText(errno));
    out = &outFile;
    reportIdentity = IdentityOf(outputPath);
    bool written = WriteReport(startIndex, endIndex, outputPath);
    outFile.close();
    if (outFile.fail() && failure != Failure::OutputUnwritable)
        written = Fail(Failure::OutputUnwritable, outputPath,
                       "could not be written whole: " + ErrorText(errno));
    return written;
}

bool TDataStore::Tabulate(int startIndex, int endIndex, std::ostream& report,
                          const std::string& reportName,
                          const std::optional<FileIdentity>& identity) {
    Begin();
    if (identity && startIndex <= endIndex &&
        RunFileOfRangeThatIs(*identity, startIndex, endIndex, false))
        return Fail(Failure::OutputIsRunFile, reportName, kIsRunFile);
    reportIdentity = identity;
    out = &report;
    const bool written = WriteReport(startIndex, endIndex, reportName);
    out = &outFile;
    return written;
}

// Writes the report to out; false, with the problem handed on, when a write failed.
bool TDataStore::WriteReport(int startIndex, int endIndex, const std::string& reportName) {
    WriteTitle(startIndex, endIndex);
    // 64-bit indices, so that an end of INT_MAX ends the loop instead of overflowing.
    const std::int64_t first = startIndex;
    const std::int64_t last = endIndex;
    const std::int64_t rowsAll = std::max<std::int64_t>(last - first + 1, 0);
    const std::int64_t rows =
        jobs > 1 && rowsAll > 1 ? WriteRowsReadAhead(first, last) : WriteRowsInTurn(first, last);
    if (!out->good())
        return Fail(Failure::OutputUnwritable, reportName,
                    "could not be written whole: " + ErrorText(errno));
    if (rows < rowsAll) {
        failure = Failure::Stopped;
        return false;
    }
    return true;
}

void TDataStore::WriteTitle(int startIndex, int endIndex) {
    *out << "*****     Output HPLC Data      *****";
    EndLine();
    EndLine();
    *out << "Start File Index:   " << startIndex;
    EndLine();
    *out << "End File Index:     " << endIndex;
    EndLine();
    EndLine();
    *out << std::setw(5) << "File ID" << std::setw(45) << kPeakLabels[0];
    for (std::size_t peak = 1; peak < kPeakLines; ++peak)
        *out << std::setw(40) << kPeakLabels[peak];
    EndLine();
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
        if (!*out)
            break;
        progress(++rowsWritten, rowsAll);
    }
    return rowsWritten;
}

std::int64_t TDataStore::WriteRowsInTurn(std::int64_t first, std::int64_t last) {
    return WriteRows(first, last, [this](std::int64_t index, RunFileRead& read) {
        ReadRunFile(inFile, RunFileName(static_cast<int>(index)), reportIdentity, read);
        return true;
    });
}

std::int64_t TDataStore::WriteRowsReadAhead(std::int64_t first, std::int64_t last) {
    const std::int64_t threads = std::min<std::int64_t>(jobs, last - first + 1);
    std::optional<TReadAhead> ahead;
    try {
        ahead.emplace(first, last, static_cast<int>(threads), reportIdentity);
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

// Hands on the problems of run file index, then writes its row in one piece: "File "
// right-aligned in 20 columns, the index, and each number right-aligned in 20 columns.
void TDataStore::WriteRow(int index, const RunFileRead& read) {
    for (const Problem& found : read.problems)
        problem(found);
    char row[sizeof kRowStart + 11 + sizeof read.numbers + 1];
    char* at = std::copy_n(kRowStart, sizeof kRowStart - 1, row);
    at = std::to_chars(at, row + sizeof row, index).ptr;
    at = std::copy(read.numbers.begin(), read.numbers.end(), at);
    *at++ = '\n';
    out->write(row, at - row);
    out->flush();
}

void TDataStore::EndLine() {
    *out << '\n' << std::flush;
}

bool TDataStore::Fail(Failure why, const std::string& file, const std::string& message) {
    failure = why;
    failureProblem = {file, 0, message};
    problem(failureProblem);
    return false;
}
