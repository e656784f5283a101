#pragma once

#include "PeakReader.h"
#include "Text/Problem.h"

#include <array>
#include <fstream>
#include <string>
#include <vector>

// The numbers of a report row as the row shows them, one after another: each right-aligned in
// 20 columns, in the text that the stream's insertion gives in its default state (general
// notation, 6 significant digits), which is never longer ("-1.23457e-308" has 13 characters).
constexpr std::size_t kNumberWidth = 20;
using NumberFields = std::array<char, 2 * kPeakLines * kNumberWidth>;

// What reading one run file gave: the numbers of its report row (nan where none could be read),
// already as text, so that whoever reads the file also does that work, and its problems, in
// the order they were found.
struct RunFileRead {
    NumberFields numbers{};
    std::vector<Problem> problems;
};

// Reads the run file called name into read, through in, which is closed before and after.
// Safe to call on several threads at once, each with a stream of its own.
void ReadRunFile(std::ifstream& in, const std::string& name, RunFileRead& read);

// The system's text for an error number, as strerror gives it; safe on any thread.
std::string ErrorText(int error);
