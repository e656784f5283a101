#include "Data.h"

#include "PeakReader.h"
#include "RunFileName.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <limits>

namespace {

const char* const kPeakLabels[kPeakLines] = {"Peak 1", "Peak 2", "Peak 3", "Peak 4",
                                             "Peak 5", "Peak 6", "Peak 7", "Peak 8"};

bool IsFolder(const std::string& name) {
    std::error_code ignored;
    return std::filesystem::is_directory(name, ignored);
}

const char* const kFolderMessage = "is a folder, not a run file";

} // namespace

std::string ProblemText(const RunFileProblem& problem) {
    const std::string line = problem.line > 0 ? ":" + std::to_string(problem.line) : "";
    return problem.file + line + ": " + problem.message;
}

TDataStore::TDataStore() : progress([](std::int64_t, std::int64_t) {}) {}

void TDataStore::SetProgressHandler(ProgressHandler handler) {
    progress = handler ? std::move(handler) : [](std::int64_t, std::int64_t) {};
}

bool TDataStore::Tabulate(int startIndex, int endIndex, const char* outputPath) {
    failure = Failure::None;
    problems.clear();
    if (NamesRunFileOfRange(outputPath, startIndex, endIndex))
        return Fail(Failure::OutputIsRunFile, outputPath,
                    "is one of the run files of the range; nothing was written");
    outFile.open(outputPath);
    if (!outFile.is_open())
        return Fail(Failure::OutputUnwritable, outputPath,
                    std::string("cannot be written: ") + std::strerror(errno));

    WriteTitle(startIndex, endIndex);
    const std::int64_t rowsAll = std::int64_t{endIndex} - startIndex + 1;
    // A 64-bit counter, so that an end of INT_MAX ends the loop instead of overflowing.
    for (std::int64_t index = startIndex; index <= endIndex && outFile; ++index) {
        WriteRow(static_cast<int>(index));
        progress(index - startIndex + 1, rowsAll);
    }
    const bool written = outFile.good();
    outFile.close();
    if (!written || outFile.fail())
        return Fail(Failure::OutputUnwritable, outputPath,
                    std::string("could not be written whole: ") + std::strerror(errno));
    return true;
}

void TDataStore::WriteTitle(int startIndex, int endIndex) {
    outFile << "*****     Output HPLC Data      *****";
    EndLine();
    EndLine();
    outFile << "Start File Index:   " << startIndex;
    EndLine();
    outFile << "End File Index:     " << endIndex;
    EndLine();
    EndLine();
    outFile << std::setw(5) << "File ID" << std::setw(45) << kPeakLabels[0];
    for (std::size_t peak = 1; peak < kPeakLines; ++peak)
        outFile << std::setw(40) << kPeakLabels[peak];
    EndLine();
}

void TDataStore::WriteRow(int index) {
    const std::string name = RunFileName(index);
    PeakNumbers numbers;
    inFile.open(name);
    if (!inFile.is_open()) {
        numbers.fill(std::numeric_limits<double>::quiet_NaN());
        const std::string why = std::strerror(errno);
        problems.push_back({name, 0, IsFolder(name) ? kFolderMessage : "cannot be opened: " + why});
    } else {
        // Opening a folder succeeds here, and reading it then finds nothing.
        const PeakReadError error = ReadPeakNumbers(inFile, numbers);
        if (!error.message.empty())
            problems.push_back(IsFolder(name) ? RunFileProblem{name, 0, kFolderMessage}
                                              : RunFileProblem{name, error.line, error.message});
        inFile.close();
    }
    inFile.clear(); // each run file is read on its own
    outFile << std::setw(20) << "File " << index;
    for (double number : numbers)
        outFile << std::setw(20) << number;
    EndLine();
}

void TDataStore::EndLine() {
    outFile << '\n' << std::flush;
}

bool TDataStore::Fail(Failure why, const std::string& file, const std::string& message) {
    failure = why;
    problems.push_back({file, 0, message});
    return false;
}
