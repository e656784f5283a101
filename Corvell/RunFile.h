#pragma once

#include "Files/FileIdentity.h"
#include "PeakReader.h"
#include "Text/Problem.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the numbers of a report row are written:
//   Report    in the text that the stream's insertion gives in its default state (general
//             notation, 6 significant digits), "nan" where none could be read
//   Shortest  in the shortest text that reads back as the same double, "" where none could be
enum class NumberStyle { Report, Shortest };

// The sixteen numbers of a report row as text, each in a slot of its own that holds the
// longest text of either style ("-2.2250738585072014e-308" has 24 characters).
struct NumberTexts {
    static constexpr std::size_t kCount = 16;
    static_assert(kCount == 2 * kPeakLines);
    static constexpr std::size_t kSlot = 24;
    std::array<std::array<char, kSlot>, kCount> texts{};
    std::array<std::uint8_t, kCount> lengths{};
    std::string_view Text(std::size_t number) const {
        return {texts[number].data(), lengths[number]};
    }
};

// What reading one run file gave: the numbers of its report row, already as text, so that
// whoever reads the file also does that work, and its problems, in the order they were found.
struct RunFileRead {
    NumberTexts numbers;
    PeakNumbers values{}; // the same numbers as the doubles the file's text gives, NaN for none
    std::vector<Problem> problems;
    bool missing = false; // no file has its name: its one problem says so
};

// Reads the run file called name into read, through reader, its numbers written in style. A
// run file that is the report (of identity report) is not read: that is its problem. Safe to
// call on several threads at once, each with a reader of its own.
void ReadRunFile(TTextReader& reader, const std::string& name,
                 const std::optional<FileIdentity>& report, NumberStyle style, RunFileRead& read);
