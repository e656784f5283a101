#pragma once

#include <string>

// Something wrong with one file: a run file, a results table, a report or a group file.
struct Problem {
    std::string file;
    int line = 0; // 0 when there is no line to name
    std::string message;
};

// The problem as "FILE:LINE: message", or "FILE: message" when it has no line.
std::string ProblemText(const Problem& problem);
