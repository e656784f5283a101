#pragma once

#include "Corvell/ReportFormat.h"
#include "Files/ExitStatus.h"

#include <optional>
#include <string>

// The jobs of the batch tool. Each returns its exit status (Files/ExitStatus.h).

// How a tabulation runs: jobs run files read at once (unset: the default); replace: an existing
// output that is not a peak report may be replaced; format: the report's (unset: the one the
// output's name picks).
struct TabulateOptions {
    std::optional<int> jobs;
    bool replace = false;
    std::optional<ReportFormat> format;
    bool quiet = false;  // only the summary and the last line on standard error
    std::string summary; // the summary's file, written from the same reading; "" for none
    std::string chart;   // the trend chart's file (SVG), drawn from the summary; "" for none
    std::string limits;  // the earlier summary whose means and SDs judge the runs; "" for none
    std::optional<double> maxRsd; // the most %RSD that passes; unset: none is judged
    bool summaryOnly = false;     // the summary to summary alone, no report
    bool follow = false;          // wait for the run files as the instrument writes them
    std::optional<double> settle; // seconds a complete run file stays as it is; unset: 2
    std::optional<double> idle;   // minutes to wait for the next run file; unset: until END
    bool resume = false;          // keep the rows output holds and go on after them
    std::string resumeCommand;    // the command line that resumes this job, as it is typed
};

// Writes the peak report of the run files startText to endText (index texts as the window's
// boxes take them) to output, or to standard output when output is "-".
int RunTabulate(const std::string& startText, const std::string& endText, const std::string& output,
                const TabulateOptions& options);

// Writes the summary of the run files startText to endText to output alone, as the summary of
// RunTabulate is written (options.summary is output).
int RunSummary(const std::string& startText, const std::string& endText, const std::string& output,
               TabulateOptions options);

// Sorts "Testdata.txt" into "vat01.txt" to "vat15.txt"; quiet: only the summary and the last
// line on standard error.
int RunSort(bool quiet);
