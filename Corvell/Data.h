#pragma once

#include "PeakReader.h"
#include "Text/Problem.h"
#include "Text/Utf16.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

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
    using ProblemHandler = std::function<void(const Problem& problem)>;

    TDataStore();

    // Writes the peak report for the indices from startIndex to endIndex (none when start is
    // above end) to outputPath, one flushed line at a time. A number that could not be read is
    // written as nan. Returns false when the report was not written whole (see LastFailure);
    // missing or incomplete run files do not make it fail. Each problem goes to the problem
    // handler as soon as it is found: the run files that were missing or incomplete and, last,
    // the report when it failed.
    bool Tabulate(int startIndex, int endIndex, const char* outputPath);
    // The same, written to report, a stream the caller has opened (standard output, say);
    // reportName names it in problems. report must be in the formatting state of a new stream.
    bool Tabulate(int startIndex, int endIndex, std::ostream& report,
                  const std::string& reportName);

    Failure LastFailure() const { return failure; }
    // The report's problem when the last Tabulate returned false: its path and the reason.
    const Problem& LastFailureProblem() const { return failureProblem; }
    // Called after each report row; never null.
    void SetProgressHandler(ProgressHandler handler);
    // Called with each problem as it is found: a run file that was missing or incomplete, or the
    // report itself; never null.
    void SetProblemHandler(ProblemHandler handler);

  private:
    bool WriteReport(int startIndex, int endIndex, const std::string& reportName);
    void WriteTitle(int startIndex, int endIndex);
    void WriteRow(int index);
    void ReadRunFile(const std::string& name, PeakNumbers& numbers);
    void ReadUtf16RunFile(const std::string& name, Utf16Order order, PeakNumbers& numbers);
    void WriteNumber(double number);
    void EndLine();
    bool Fail(Failure why, const std::string& file, const std::string& message);

    std::ifstream inFile;
    std::ofstream outFile;
    std::ostream* out = &outFile; // the report: outFile or the caller's stream
    Failure failure = Failure::None;
    Problem failureProblem;
    ProgressHandler progress;
    ProblemHandler problem;
};
