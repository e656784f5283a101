#pragma once

#include <cstdint>
#include <string>

// Something wrong with one file: a run file, a results table, a report or a group file.
struct Problem {
    std::string file;
    std::int64_t line = 0; // 0 when there is no line to name
    std::string message;
    bool sentence = false; // the message goes on from the file's name: "FILE holds ..."
};

// The problem as "FILE:LINE: message", or "FILE: message" when it has no line; a sentence as
// "FILE message".
std::string ProblemText(const Problem& problem);
