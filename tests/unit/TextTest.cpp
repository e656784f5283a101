/*
 * Checks the helpers that read numbers from text, escape and count things in messages, recognise
 * UTF-16 without a byte order mark, and put failed system calls into words. Where many inputs
 * share one rule, the test is a table and a loop, so a new case is one more row. The two parsers
 * return a Conversion and write the number through their second argument, and both results are
 * checked for each row. Tests that touch the file system create a TempFolder first and then use
 * relative paths.
 */
#include "Files/ErrorText.h"
#include "Files/FullPath.h"
#include "Text/Counted.h"
#include "Text/Numbers.h"
#include "Text/Printable.h"
#include "Text/Problem.h"
#include "Text/Utf16.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <string>
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Turning the result into text lets a failed comparison print words instead of an enum's number.
// Add a case here with each new enumerator: two that lack one would both give "?" and compare
// equal.
const char* Name(Conversion conversion) {
    switch (conversion) {
    case Conversion::Done:
        return "Done";
    case Conversion::WrongForm:
        return "WrongForm";
    case Conversion::OutOfRange:
        return "OutOfRange";
    }
    return "?";
}

// Rows that are not Done hold 0 as a filler; the loop never compares it with anything.
struct IntegerCase {
    const char* text;
    Conversion conversion;
    int value; // when Done
};

TEST(ParseInteger, ReadsASignAndDigitsBetweenBlanksWithItsReason) {
    // The least int is written as -2147483647 - 1 because the literal 2147483648 does not fit an
    // int, and the minus sign would be applied only afterwards. The row of many zeros before 12
    // shows that the value decides the range, not the count of digits. "9O" ends in the letter O.
    const IntegerCase cases[] = {
        {"90", Conversion::Done, 90},
        {"+7", Conversion::Done, 7},
        {"-3", Conversion::Done, -3},
        {"-0", Conversion::Done, 0},
        {"007", Conversion::Done, 7},
        {" \t42\t ", Conversion::Done, 42},
        {"2147483647", Conversion::Done, 2147483647},
        {"-2147483648", Conversion::Done, -2147483647 - 1},
        {"00000000000000000000012", Conversion::Done, 12},
        {"2147483648", Conversion::OutOfRange, 0},
        {"-2147483649", Conversion::OutOfRange, 0},
        {" +99999999999999999999 ", Conversion::OutOfRange, 0},
        {"", Conversion::WrongForm, 0},
        {" ", Conversion::WrongForm, 0},
        {"+", Conversion::WrongForm, 0},
        {"-", Conversion::WrongForm, 0},
        {"--1", Conversion::WrongForm, 0},
        {"+-1", Conversion::WrongForm, 0},
        {"- 1", Conversion::WrongForm, 0},
        {"1 2", Conversion::WrongForm, 0},
        {"1.5", Conversion::WrongForm, 0},
        {"1e3", Conversion::WrongForm, 0},
        {"0x10", Conversion::WrongForm, 0},
        {"1,000", Conversion::WrongForm, 0},
        {"9O", Conversion::WrongForm, 0},
        {"\n5", Conversion::WrongForm, 0}, // only spaces and tabs are blanks
        {"5\r", Conversion::WrongForm, 0},
    };
    for (const IntegerCase& c : cases) {
        // No row expects 12345, so this start value shows both a failed parse that writes
        // something and a successful one that writes nothing.
        const int untouched = 12345;
        int value = untouched;
        EXPECT_STREQ(Name(ParseInteger(c.text, value)), Name(c.conversion)) << "'" << c.text << "'";
        EXPECT_EQ(value, c.conversion == Conversion::Done ? c.value : untouched)
            << "'" << c.text << "'";
    }
}

struct NumberCase {
    const char* text;
    Conversion conversion;
    double value; // when Done
};

TEST(ParseNumber, ReadsTheStreamsNumberFormWithItsReason) {
    // A point may lead or trail ("+.5", "5.") as long as there is a digit on one side, so "."
    // alone is malformed. An exponent needs digits of its own, and a number too small for a double
    // is out of range just as one too large is.
    const NumberCase cases[] = {
        {"1", Conversion::Done, 1},
        {"-2.5", Conversion::Done, -2.5},
        {"+.5", Conversion::Done, 0.5},
        {"5.", Conversion::Done, 5},
        {"1e3", Conversion::Done, 1000},
        {"1E-2", Conversion::Done, 0.01},
        {"-1.5e+2", Conversion::Done, -150},
        {"4.9e-324", Conversion::Done, 4.9e-324}, // the least double still reads
        {"1e400", Conversion::OutOfRange, 0},
        {"-1e400", Conversion::OutOfRange, 0},
        {"1e-400", Conversion::OutOfRange, 0}, // would read as zero
        {"", Conversion::WrongForm, 0},
        {".", Conversion::WrongForm, 0},
        {"-", Conversion::WrongForm, 0},
        {"e5", Conversion::WrongForm, 0},
        {"1e", Conversion::WrongForm, 0},
        {"1e+", Conversion::WrongForm, 0},
        {"1.2.3", Conversion::WrongForm, 0},
        {"--1", Conversion::WrongForm, 0},
        {"1,5", Conversion::WrongForm, 0},
        {"inf", Conversion::WrongForm, 0},
        {"nan", Conversion::WrongForm, 0},
        {"0x1p3", Conversion::WrongForm, 0},
        {" 1", Conversion::WrongForm, 0}, // a word of a file: no blanks
    };
    for (const NumberCase& c : cases) {
        const double untouched = 12345;
        double value = untouched;
        EXPECT_STREQ(Name(ParseNumber(c.text, value)), Name(c.conversion)) << "'" << c.text << "'";
        // The comparison is exact, without a tolerance: 0.01 must read as the very double that the
        // compiler makes of the literal 0.01.
        EXPECT_EQ(value, c.conversion == Conversion::Done ? c.value : untouched)
            << "'" << c.text << "'";
    }
}

TEST(Printable, WritesControlCharactersAsHexAndKeepsTheRest) {
    // The texts are std::string because one of them contains a NUL. That row passes the length 3,
    // since a plain literal would end at the NUL and leave only "a". DEL (0x7F) counts as a
    // control character, while bytes from 0x80 up pass through.
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain 1.5", "plain 1.5"},
        {"a\tb", "a\\x09b"},
        {"\r\n", "\\x0D\\x0A"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x1F\x7F", "\\x1F\\x7F"},
        {"\xC3\xA9t\xC3\xA9 \xE2\x88\x92", "\xC3\xA9t\xC3\xA9 \xE2\x88\x92"}, // UTF-8 stays
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Printable(c.text), c.shown);
}

// The wording that the run-file and table readers share for a word that is not a number.
TEST(NotOfKind, QuotesTheWordsStartAndSaysWhyItIsNone) {
    // Fifty digits are more than the 40 characters that a message quotes. In the last row the word
    // has only 52 characters, so it is the cut flag, not the length, that brings the dots and the
    // 256-character reason, which also takes the place of the decimal comma hint.
    const std::string fifty(50, '7');
    const struct {
        std::string word;
        bool cut;
        const char* kind;
        std::string told;
    } cases[] = {
        {"x", false, "a number", "\"x\" is not a number"},
        {"one", false, "an integer", "\"one\" is not an integer"},
        {"2,5", false, "a number",
         "\"2,5\" is not a number (a decimal comma? numbers need a full stop)"},
        {"a\tb", false, "a number", "\"a\\x09b\" is not a number"},
        {fifty, false, "a number", "\"" + fifty.substr(0, 40) + "\" is not a number"},
        {fifty + ",5", true, "an integer",
         "\"" + fifty.substr(0, 40) + "...\" is longer than 256 characters, so not an integer"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuotedWord(c.word, c.cut) + " " + NotOfKind(c.word, c.cut, c.kind), c.told)
            << c.word;
}

TEST(ProblemText, NamesTheFileAndTheLineWhenThereIsOne) {
    EXPECT_EQ(ProblemText({"5.txt", 3, "peak line 2: \"x\" is not a number"}),
              "5.txt:3: peak line 2: \"x\" is not a number");
    EXPECT_EQ(ProblemText({"vat01.txt", 0, "cannot be written: Permission denied"}),
              "vat01.txt: cannot be written: Permission denied");
    // A table of more lines than a 32-bit count holds.
    EXPECT_EQ(ProblemText({"Testdata.txt", std::int64_t{1} << 32 | 5, "field 1 is \"x\""}),
              "Testdata.txt:4294967301: field 1 is \"x\"");
}

// A count alone is in the plural unless it is 1; of a whole, always, as the summaries say it.
TEST(Counted, SaysTheNounInThePluralUnlessOneAlone) {
    EXPECT_EQ(Counted(0, "record"), "0 records");
    EXPECT_EQ(Counted(1, "record"), "1 record");
    EXPECT_EQ(Counted(12, "record"), "12 records");
    // With a whole given, the noun stays plural even for 1 of 1.
    EXPECT_EQ(Counted(1, "run file", 1), "1 of 1 run files");
    // Both numbers are beyond a signed 32-bit count, and 4294967296 is 2 to the power 32, which
    // would become 0 if cut to 32 bits.
    EXPECT_EQ(Counted(3000000000, "run file", 4294967296), "3000000000 of 4294967296 run files");
}

// text as UTF-16 code units without a mark; text is ASCII.
std::string UnmarkedUtf16(const std::string& text, bool little) {
    std::string bytes;
    // The braces make a string of exactly these two characters; parentheses would choose the
    // constructor that takes a count and a character. "1" becomes 31 00 in little endian and 00 31
    // in big endian.
    for (const char c : text)
        bytes += little ? std::string{c, '\0'} : std::string{'\0', c};
    return bytes;
}

TEST(LooksLikeUtf16WithoutMark, TellsANulBesideEveryCharacterFromText) {
    const std::string runFile = "File 7\r\n1 2.5 3\r\n2 4 5\r\n";
    // The last two rows stand on either side of the limit: "1 2 3" and one other character give
    // NULs in 5 of 6 units, which is enough, while "1 2" and two others give 3 of 5, which is not.
    // The bytes E9 20 are one little-endian unit without a NUL.
    const struct {
        std::string start;
        bool utf16;
    } cases[] = {
        {UnmarkedUtf16(runFile, true), true},
        {UnmarkedUtf16(runFile, false), true},
        {UnmarkedUtf16(runFile, true).substr(1), true}, // its first byte taken as a mark's
        {UnmarkedUtf16("1 2", true), true},             // as short as it may be
        {UnmarkedUtf16("1", true), false},              // too short to tell
        {runFile, false},
        {"", false},
        {std::string(64, '\0'), false}, // NULs everywhere: no text at all
        {std::string("a\0b\0c\0d\0", 8) + std::string(56, 'e'), false}, // a few NULs in 64
        // One character in four not ASCII still leaves three quarters of the NULs.
        {UnmarkedUtf16("1 2 3", true) + std::string("\xE9\x20", 2), true},
        {UnmarkedUtf16("1 2", true) + std::string("\xE9\x20\xE9\x20", 4), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LooksLikeUtf16WithoutMark(c.start), c.utf16) << Printable(c.start);
}

// A working folder longer than the 260 characters of old Windows buffers is named whole.
TEST(CurrentFolder, NamesAFolderOfAnyLength) {
    TempFolder temp;
    // Three names of 120 characters make a path of over 360, while a single name that long would
    // exceed the 255 that common file systems allow.
    const std::filesystem::path folder = std::filesystem::path(std::string(120, 'a')) /
                                         std::string(120, 'b') / std::string(120, 'c');
    std::filesystem::create_directories(folder);
    // This must come before the move into the folder, since afterwards the same relative path
    // would be resolved from inside it.
    const std::filesystem::path full = std::filesystem::absolute(folder);
    std::filesystem::current_path(full);
    EXPECT_EQ(CurrentFolderPath(), full);
    EXPECT_EQ(CurrentFolder(), Utf8Of(full));
    EXPECT_GT(CurrentFolder().size(), 360u);
}

// A failed open tells why in the system's own words: on Windows its error, which errno alone
// lumps with others, and the reason is Windows' text for it.
TEST(SystemError, TellsWhyTheLastFileCallFailed) {
    TempFolder folder;
    // Clears what earlier calls left behind, so that the error read below can only come from the
    // failed open.
    ClearSystemError();
    const std::ifstream missing("missing.txt");
    ASSERT_FALSE(missing.is_open());
    // Copied before the expectations run, as their own library calls may change errno.
    const SystemError error = LastSystemError();
    EXPECT_EQ(error.error, ENOENT);
#ifdef _WIN32
    // The Windows constant is a signed long; the braces give the comparison an unsigned operand
    // and would not compile if the value did not fit.
    EXPECT_EQ(error.windowsError, unsigned{ERROR_FILE_NOT_FOUND});
    EXPECT_EQ(ReasonText(error), WindowsErrorText(ERROR_FILE_NOT_FOUND));
#else
    EXPECT_EQ(ReasonText(error), "No such file or directory");
#endif
    ClearSystemError();
    EXPECT_EQ(LastSystemError().error, 0);
    EXPECT_EQ(LastSystemError().windowsError, 0U);
}

#ifdef _WIN32
TEST(WindowsErrorText, SaysTheCommonCasesAsUsersThinkOfThemAndTheRestInWindowsWords) {
    EXPECT_EQ(WindowsErrorText(ERROR_SHARING_VIOLATION),
              "it is open in another program; close it there and try again");
    EXPECT_EQ(WindowsErrorText(ERROR_LOCK_VIOLATION), WindowsErrorText(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(WindowsErrorText(ERROR_ACCESS_DENIED),
              "access is denied: it is read-only, or your Windows account may not use it");
    EXPECT_EQ(WindowsErrorText(ERROR_FILENAME_EXCED_RANGE),
              "the path is too long for Windows (at most 255 characters a name)");
    EXPECT_EQ(WindowsErrorText(ERROR_INVALID_NAME),
              "Windows takes no file name with any of : * ? \" < > | in it");
    // The system's own message, without its full stop and line end, to go inside a sentence.
    const unsigned long plainErrors[] = {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,
                                         ERROR_DISK_FULL};
    for (const unsigned long error : plainErrors) {
        const std::string text = WindowsErrorText(error);
        // An empty text would pass the search below for full stops and line ends, so it is ruled
        // out first.
        ASSERT_FALSE(text.empty()) << error;
        EXPECT_EQ(text.find_first_of(".\r\n"), std::string::npos) << text;
    }
    // A code that the system has no message for falls back to its number, in unsigned decimal:
    // 0xE0001234 is 3758101044, which would print as negative if taken as a signed 32-bit value.
    EXPECT_EQ(WindowsErrorText(0xE0001234UL), "Windows error 3758101044");
}
#endif

} // namespace
