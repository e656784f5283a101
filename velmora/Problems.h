#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Prints one problem to standard error as "velmora: FILE:LINE: message", or
// "velmora: FILE: message" when there is no line.
inline void PrintProblem(const std::string& file, int line, const std::string& message) {
    if (line > 0)
        std::fprintf(stderr, "velmora: %s:%d: %s\n", file.c_str(), line, message.c_str());
    else
        std::fprintf(stderr, "velmora: %s: %s\n", file.c_str(), message.c_str());
}

// Prints every problem of a job, in order; the problem types have file, line and message.
template <typename Problem> void PrintProblems(const std::vector<Problem>& problems) {
    for (const Problem& problem : problems)
        PrintProblem(problem.file, problem.line, problem.message);
}
