#pragma once

#include <array>
#include <istream>
#include <string>

// The numbers of one run file that go into its report row: for each of the eight peak lines
// after the header line, the line's second and third number.
constexpr std::size_t kPeakLines = 8;
using PeakNumbers = std::array<double, 2 * kPeakLines>;

// Why a run file did not give all its numbers.
struct PeakReadError {
    int line = 0; // 0 when the problem has no line of its own (the file ended)
    std::string message;
};

// Reads the numbers of the run file open on in. A number is read as the standard extraction
// of a double reads it, after white space (line ends included). Reading stops at the first
// number that cannot be read: it and every later number are NaN, and the result says why.
// Returns an empty message when all sixteen numbers were read.
PeakReadError ReadPeakNumbers(std::istream& in, PeakNumbers& numbers);
