#pragma once

#include "PeakReader.h"
#include "Text/FileIdentity.h"
#include "Text/Problem.h"

#include <array>
#include <optional>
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

// Reads the run file called name into read, through reader. A run file that is the report
// (of identity report) is not read: that is its problem. Safe to call on several threads at
// once, each with a reader of its own.
void ReadRunFile(TTextReader& reader, const std::string& name,
                 const std::optional<FileIdentity>& report, RunFileRead& read);
