#pragma once

#include <array>
#include <functional>
#include <istream>
#include <string>

// The numbers of one run file that go into its report row: for each of the eight peak lines
// after the header line, the line's second and third number.
constexpr std::size_t kPeakLines = 8;
using PeakNumbers = std::array<double, 2 * kPeakLines>;

// Something wrong in a run file.
struct PeakReadError {
    int line = 0; // 0 when the problem has no line of its own (the file ended)
    std::string message;
};
using PeakErrorHandler = std::function<void(const PeakReadError&)>;

// Reads the numbers of the run file open on in. Each number is one white-space-separated
// token (line ends included), which must be wholly a number as ParseNumber reads one. A token
// that is not is handed to report and leaves its own number NaN; reading goes on with the next
// token. When the file ends, or cannot be read, early, that is handed to report and the numbers
// not read are NaN.
void ReadPeakNumbers(std::istream& in, PeakNumbers& numbers, const PeakErrorHandler& report);
