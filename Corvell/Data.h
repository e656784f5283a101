#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// Something wrong with one file of a tabulation: a run file that was missing or incomplete, or
// the report itself.
struct RunFileProblem {
    std::string file;
    int line = 0; // 0 when there is no line to name
    std::string message;
};

// The problem as "FILE:LINE: message", or "FILE: message" when it has no line.
std::string ProblemText(const RunFileProblem& problem);

// Corvell's processing class: reads the run files "<index>.txt" of an index range from the
// current directory and writes the peak report.
class TDataStore {
  public:
    // Why the last Tabulate returned false.
    enum class Failure {
        None,
        OutputIsRunFile,  // the report path names a run file of the range; nothing was opened
        OutputUnwritable, // the report could not be opened, or a write to it failed
    };
    using ProgressHandler = std::function<void(std::int64_t rowsDone, std::int64_t rowsAll)>;

    TDataStore();

    // Writes the peak report for the indices from startIndex to endIndex (none when start is
    // above end) to outputPath, one flushed line at a time. A number that could not be read is
    // written as nan. Returns false when the report was not written whole (see LastFailure);
    // missing or incomplete run files do not make it fail (see Problems).
    bool Tabulate(int startIndex, int endIndex, const char* outputPath);

    Failure LastFailure() const { return failure; }
    // What was wrong in the last call, in the order found: the run files that were missing or
    // incomplete and, last, the report when it failed.
    const std::vector<RunFileProblem>& Problems() const { return problems; }
    // Called after each report row; never null.
    void SetProgressHandler(ProgressHandler handler);

  private:
    void WriteTitle(int startIndex, int endIndex);
    void WriteRow(int index);
    void EndLine();
    bool Fail(Failure why, const std::string& file, const std::string& message);

    std::ifstream inFile;
    std::ofstream outFile;
    Failure failure = Failure::None;
    std::vector<RunFileProblem> problems;
    ProgressHandler progress;
};
