#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Prints a message to standard error as "velmora: message".
inline void PrintError(const std::string& message) {
    std::fprintf(stderr, "velmora: %s\n", message.c_str());
}

// Prints every problem of a job, in order, as "velmora: FILE:LINE: message".
template <typename Problem> void PrintProblems(const std::vector<Problem>& problems) {
    for (const Problem& problem : problems)
        PrintError(ProblemText(problem));
}
