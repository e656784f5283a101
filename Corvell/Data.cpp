#include "Data.h"

#include "RunFileName.h"
#include "Text/FullPath.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <limits>
#include <sstream>

namespace {

const char* const kPeakLabels[kPeakLines] = {"Peak 1", "Peak 2", "Peak 3", "Peak 4",
                                             "Peak 5", "Peak 6", "Peak 7", "Peak 8"};

bool IsFolder(const std::string& name) {
    std::error_code ignored;
    return std::filesystem::is_directory(PathFromUtf8(name), ignored);
}

const char* const kFolderMessage = "is a folder, not a run file";

} // namespace

TDataStore::TDataStore()
    : progress([](std::int64_t, std::int64_t) {}), problem([](const Problem&) {}) {}

void TDataStore::SetProgressHandler(ProgressHandler handler) {
    progress = handler ? std::move(handler) : [](std::int64_t, std::int64_t) {};
}

void TDataStore::SetProblemHandler(ProblemHandler handler) {
    problem = handler ? std::move(handler) : [](const Problem&) {};
}

bool TDataStore::Tabulate(int startIndex, int endIndex, const char* outputPath) {
    failure = Failure::None;
    failureProblem = {};
    if (NamesRunFileOfRange(outputPath, startIndex, endIndex))
        return Fail(Failure::OutputIsRunFile, outputPath,
                    "is one of the run files of the range; nothing was written");
    outFile.open(OpeningPath(outputPath));
    if (!outFile.is_open())
        return Fail(Failure::OutputUnwritable, outputPath,
                    std::string("cannot be written: ") + std::strerror(errno));
    out = &outFile;
    bool written = WriteReport(startIndex, endIndex, outputPath);
    outFile.close();
    if (written && outFile.fail())
        written = Fail(Failure::OutputUnwritable, outputPath,
                       std::string("could not be written whole: ") + std::strerror(errno));
    return written;
}

bool TDataStore::Tabulate(int startIndex, int endIndex, std::ostream& report,
                          const std::string& reportName) {
    failure = Failure::None;
    failureProblem = {};
    out = &report;
    const bool written = WriteReport(startIndex, endIndex, reportName);
    out = &outFile;
    return written;
}

// Writes the report to out; false, with the problem handed on, when a write failed.
bool TDataStore::WriteReport(int startIndex, int endIndex, const std::string& reportName) {
    WriteTitle(startIndex, endIndex);
    const std::int64_t rowsAll = std::int64_t{endIndex} - startIndex + 1;
    // A 64-bit counter, so that an end of INT_MAX ends the loop instead of overflowing.
    for (std::int64_t index = startIndex; index <= endIndex && *out; ++index) {
        WriteRow(static_cast<int>(index));
        progress(index - startIndex + 1, rowsAll);
    }
    if (out->good())
        return true;
    return Fail(Failure::OutputUnwritable, reportName,
                std::string("could not be written whole: ") + std::strerror(errno));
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

void TDataStore::WriteRow(int index) {
    const std::string name = RunFileName(index);
    PeakNumbers numbers;
    ReadRunFile(name, numbers);
    *out << std::setw(20) << "File " << index;
    for (double number : numbers)
        WriteNumber(number);
    EndLine();
}

void TDataStore::ReadRunFile(const std::string& name, PeakNumbers& numbers) {
    inFile.open(PathFromUtf8(name));
    if (!inFile.is_open()) {
        numbers.fill(std::numeric_limits<double>::quiet_NaN());
        const std::string why = std::strerror(errno);
        problem({name, 0, IsFolder(name) ? kFolderMessage : "cannot be opened: " + why});
        inFile.clear();
        return;
    }
    // Opening a folder succeeds here, and reading it then fails: name the folder instead.
    const PeakErrorHandler report = [&](const PeakReadError& error) {
        const bool folder = error.line == 0 && IsFolder(name);
        problem(folder ? Problem{name, 0, kFolderMessage}
                       : Problem{name, error.line, error.message});
    };
    const Utf16Order order = TakeUtf16Mark(*inFile.rdbuf());
    if (order == Utf16Order::None && StartLooksLikeUtf16WithoutMark(*inFile.rdbuf())) {
        numbers.fill(std::numeric_limits<double>::quiet_NaN());
        problem({name, 0, kUtf16WithoutMark});
    } else if (order == Utf16Order::None) {
        ReadPeakNumbers(inFile, numbers, report);
    }
    inFile.close();
    inFile.clear(); // each run file is read on its own
    if (order != Utf16Order::None)
        ReadUtf16RunFile(name, order, numbers);
}

// Reads a run file saved as UTF-16 as its text. It is read in binary mode, so that no line end
// or end-of-file byte is translated on the way.
void TDataStore::ReadUtf16RunFile(const std::string& name, Utf16Order order, PeakNumbers& numbers) {
    numbers.fill(std::numeric_limits<double>::quiet_NaN());
    inFile.open(PathFromUtf8(name), std::ios::binary);
    std::string text;
    int badLine = 0;
    const std::string broken =
        inFile.is_open() ? ReadUtf16(*inFile.rdbuf(), order, text, badLine) : "could not be read";
    inFile.close();
    inFile.clear();
    if (!broken.empty())
        return problem({name, badLine, broken});
    std::istringstream textStream(std::move(text));
    ReadPeakNumbers(textStream, numbers, [&](const PeakReadError& error) {
        problem({name, error.line, error.message});
    });
}

// Writes number right-aligned in 20 columns, in the text that the stream's insertion gives in
// its default state (general notation, 6 significant digits). to_chars is defined to give that
// very text, at a fraction of the cost.
void TDataStore::WriteNumber(double number) {
    constexpr std::size_t kWidth = 20;
    char field[kWidth + 32];
    char* const text = field + kWidth;
    const char* const end =
        std::to_chars(text, field + sizeof field, number, std::chars_format::general, 6).ptr;
    const auto length = static_cast<std::size_t>(end - text);
    const std::size_t padding = length < kWidth ? kWidth - length : 0;
    std::fill(text - padding, text, ' ');
    out->write(text - padding, static_cast<std::streamsize>(padding + length));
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
