#pragma once

#include "Text/TextReader.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// The numbers of one run file that go into its report row: for each of the eight peak lines
// after the header line, the line's second and third number.
constexpr std::size_t kPeakLines = 8;
using PeakNumbers = std::array<double, 2 * kPeakLines>;

// Something wrong in a run file.
struct PeakReadError {
    std::int64_t line = 0; // 0 when the problem has no line of its own (the file ended)
    std::string message;
};
using PeakErrorHandler = std::function<void(const PeakReadError&)>;

// Reads the numbers of the run file open in reader. Line 1 is the header line; each of the
// next eight lines that hold anything is a peak line, read on its own: its first three
// white-space-separated tokens, each of which must be wholly a number as ReadNumber reads one
// on its line (a line that starts with three numbers between tabs tells its decimal mark).
// What a line lacks, or a token that is not a number, is handed to report and leaves its own
// number NaN; the next line is never taken into it. A first line that reads as a peak line,
// in a file whose peak lines end a line early, is taken for peak line 1 of a file that lost its
// header line. A file that ends early is handed to report too; one whose text breaks off
// (broken UTF-16, a read error) gives that one problem and no number.
void ReadPeakNumbers(TTextReader& reader, PeakNumbers& numbers, const PeakErrorHandler& report);
