#pragma once

#include <string>

// The standard run file of the tests: a header line, then the eight peak lines a run file
// needs, peak N of retention time and area N.
inline const std::string kEightPeakLines =
    "1 1 1\n2 2 2\n3 3 3\n4 4 4\n5 5 5\n6 6 6\n7 7 7\n8 8 8\n";
inline const std::string kRunFile = "header\n" + kEightPeakLines;
