#include "Text/SpreadsheetNumbers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* Name(DecimalMark mark) {
    switch (mark) {
    case DecimalMark::FullStop:
        return "FullStop";
    case DecimalMark::Comma:
        return "Comma";
    case DecimalMark::Unsettled:
        break;
    }
    return "Unsettled";
}

// A word read on a line of a decimal mark: the number of plain (its digits without thousands
// separators, with a full stop), or, where plain is null, why it is none.
struct NumberRuleCase {
    const char* word;
    DecimalMark mark;
    const char* plain;
    std::string told; // after the word's quote
};

const std::string kNoDecimalComma = "is not a number (a decimal comma? numbers need a full stop)";
const std::string kOutOfPlace = "is not a number (thousands separators out of place? they stand "
                                "between groups of three digits, before the decimal mark)";

std::string Either(const char* decimal, const char* mark, const char* grouped) {
    return std::string("is not a number (") + decimal + " with a decimal " + mark + ", or " +
           grouped + " with a thousands separator?)";
}

constexpr DecimalMark kStop = DecimalMark::FullStop;
constexpr DecimalMark kComma = DecimalMark::Comma;
constexpr DecimalMark kUnsettled = DecimalMark::Unsettled;

const std::vector<NumberRuleCase> kNumberRules = {
    // Thousands separators and a decimal mark, each in its place, read on any line.
    {"1.234,5", kStop, "1234.5", ""},
    {"1.234,5", kUnsettled, "1234.5", ""},
    {"1,234.5", kStop, "1234.5", ""},
    {"1,234.5", kComma, "1234.5", ""},
    {"12.345.678,9", kStop, "12345678.9", ""},
    {"-1,234,567.0625", kStop, "-1234567.0625", ""},
    {"+999.999,001", kUnsettled, "999999.001", ""},
    {"1.234,5e3", kStop, "1234.5e3", ""},
    {"1,234,567", kStop, "1234567", ""}, // a comma twice is no decimal mark
    // A lone mark that could be either: the line decides, or it stays a problem.
    {"1,234", kComma, "1.234", ""},
    {"1,234", kStop, nullptr, Either("1.234", "comma", "1234")},
    {"1,234", kUnsettled, nullptr, Either("1.234", "comma", "1234")},
    {"-1,234", kStop, nullptr, Either("-1.234", "comma", "-1234")},
    {"1.234", kStop, "1.234", ""}, // as a file of blanks has always read it
    {"1.234", kComma, "1234", ""},
    {"1.234", kUnsettled, nullptr, Either("1.234", "point", "1234")},
    {"1.234.567", kComma, "1234567", ""},
    // A mark that can only be a decimal mark.
    {"2,5", kComma, "2.5", ""},
    {"2,5", kUnsettled, "2.5", ""},
    {"0,250", kUnsettled, "0.250", ""}, // no group starts with 0
    {"645,8542", kComma, "645.8542", ""},
    {"2,5", kStop, nullptr, kNoDecimalComma},
    {"2.5", kStop, "2.5", ""},
    {"2.5", kUnsettled, "2.5", ""},
    {"1e400", kStop, nullptr, "is not a number"}, // out of range, which the caller says
    // Marks out of place, or mixed.
    {"1,23.4", kStop, nullptr, kOutOfPlace},
    {"1.2345,6", kStop, nullptr, kOutOfPlace},
    {"1.2345,6", kComma, nullptr, kOutOfPlace},
    {"1234,567.5", kStop, nullptr, kOutOfPlace},
    {"01,234.5", kStop, nullptr, kOutOfPlace},
    {"1,2,3", kStop, nullptr, kOutOfPlace},
    {"1.234.567", kStop, nullptr, "is not a number"}, // a full stop twice, as a file of blanks
    {"1.2.3", kComma, nullptr, "is not a number"},
    {"2,5x", kComma, nullptr, kNoDecimalComma}, // no number: any word with a comma is told so
    {",", kComma, nullptr, kNoDecimalComma},
};

TEST(ReadNumber, ReadsThousandsAndDecimalMarksOnlyWhereTheyCanBeNothingElse) {
    for (const NumberRuleCase& c : kNumberRules) {
        SCOPED_TRACE(std::string(c.word) + " on a line of " + Name(c.mark));
        double value = 12345;
        const Conversion read = ReadNumber(c.word, c.mark, value);
        if (c.plain) {
            EXPECT_EQ(read, Conversion::Done);
            EXPECT_EQ(value, std::strtod(c.plain, nullptr)); // exactly, not nearly
            continue;
        }
        EXPECT_NE(read, Conversion::Done);
        EXPECT_EQ(value, 12345);
        EXPECT_EQ(NotANumberOnItsLine(c.word, false, c.mark), c.told);
    }
}

TEST(NotANumberOnItsLine, SaysALongWordIsLongWhateverItsMarks) {
    const std::string word(300, '1');
    EXPECT_EQ(NotANumberOnItsLine(word.substr(0, 256) + ",234", true, DecimalMark::FullStop),
              "is longer than 256 characters, so not a number");
}

// The words of a tab-separated line, and the decimal mark they show.
struct LineMarkCase {
    std::vector<const char*> words;
    DecimalMark mark;
};

TEST(LineDecimalMark, IsTheOneItsNumbersShow) {
    const LineMarkCase cases[] = {
        {{"1", "2,551", "645,8542"}, kComma},
        {{"1", "2.551", "645.8542"}, kStop},
        {{"7", "HPLC 1", "J. Smith", "-0,125"}, kComma},
        {{"1", "3,474", "2.166,7339"}, kComma},
        {{"1", "3.474", "2,166.7339"}, kStop},
        {{"1", "2,551", "3,474"}, kUnsettled}, // nothing tells: each comma could be either
        {{"1", "2.5", "645,85"}, kUnsettled},  // both
        {{"1", "2.551", "1,234"}, kUnsettled},
        {{"1", "2.551", "3.474"}, kStop}, // as a file of blanks has always read them
        {{"1.234.567", "x"}, kStop},      // only a decimal comma shows a decimal comma
        {{"HPLC 1", "a,b", ""}, kStop},
    };
    for (const LineMarkCase& c : cases) {
        LineDecimalMark line;
        std::string words;
        for (const char* word : c.words) {
            line.Add(word);
            words += std::string(words.empty() ? "" : " | ") + word;
        }
        EXPECT_STREQ(Name(line.Mark()), Name(c.mark)) << words;
    }
}

} // namespace
