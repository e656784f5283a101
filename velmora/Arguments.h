#pragma once

#include "Corvell/ReportFormat.h"

#include <optional>
#include <string>
#include <vector>

// What the command line asks for. Options may stand anywhere; "--" ends them, and an argument
// that starts with a minus and a digit, or is "-" alone, is an argument, not an option.
struct Request {
    enum class Job { Tabulate, Summary, Sort, Help, Version };
    Job job = Job::Help;
    std::vector<std::string> folders;   // each -C DIR, in order
    std::optional<int> jobs;            // -j N: run files read at once; unset: the default
    bool replace = false;               // --replace: OUTPUT may replace any file
    std::optional<ReportFormat> format; // --format NAME; unset: OUTPUT's name picks it
    bool quiet = false;                 // -q: only the summary and the last line
    std::string summary;                // --summary FILE: tabulate's summary; "" for none
    std::string chart;                  // --chart FILE: the trend chart of the summary; "" for none
    std::string limits;                 // --limits FILE: the summary of the limits; "" for none
    std::optional<double> maxRsd;       // --max-rsd P: the most %RSD that passes
    bool follow = false;                // --follow: wait for the run files as they come
    std::optional<double> settle;       // --settle SECONDS: how long a complete run file is still
    std::optional<double> idle;         // --idle MINUTES: how long to wait for the next one
    bool resume = false;                // --resume: go on after the rows OUTPUT holds
    std::vector<std::string> arguments; // the job's own arguments
    std::optional<Job> helpOf;          // help: the command it is asked for ("help sort")
};

// The request, or nullopt with error set to a one-line message for the user.
std::optional<Request> ParseArguments(int argc, const char* const* argv, std::string& error);
