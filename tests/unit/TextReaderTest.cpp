#include "Text/TextReader.h"

#include "Text/Printable.h"
#include "Text/SpreadsheetNumbers.h"
#include "tests/support/NotOnWindows.h"
#include "tests/support/SpreadsheetSaved.h"
#include "tests/support/SystemReasons.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Utf16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kChunk = TTextReader::kChunk; // what the reader reads at a time

const char* MarkShown(DecimalMark mark) {
    switch (mark) {
    case DecimalMark::FullStop:
        return "";
    case DecimalMark::Comma:
        return "~,";
    case DecimalMark::Unsettled:
        break;
    }
    return "~?";
}

// Every token of the file called name, read chunk bytes at a time with tabLines, as
// "line:token" separated by blanks ("!" after a token whose line mixes separators, "~," after
// one whose line has decimal commas, "~?" after one whose line does not tell), then, when the
// text broke off, "| line: why".
std::string TokensOf(const char* name, std::size_t chunk, const TabSeparatedLines& tabLines = {}) {
    TTextReader reader(chunk);
    reader.ReadTabSeparated(tabLines);
    if (const TTextReader::Opening opening = reader.Open(name);
        opening != TTextReader::Opening::Opened)
        return "not opened: " + reader.OpeningProblem(opening);
    std::string tokens;
    for (TTextReader::Token token; reader.Next(token);)
        tokens += (tokens.empty() ? "" : " ") + std::to_string(token.line) + ":" +
                  Printable(token.text) + (token.separatorProblem ? "!" : "") +
                  MarkShown(token.decimalMark);
    if (!reader.Broken().empty())
        tokens += " | " + std::to_string(reader.BrokenLine()) + ": " + reader.Broken();
    return tokens;
}

std::string Tokens(const std::string& bytes, std::size_t chunk = kChunk) {
    TempFolder folder;
    WriteFile("file.txt", bytes);
    return TokensOf("file.txt", chunk);
}

// The chunk sizes a text of size bytes is read with: when it is short, every size up to its
// own, so that a chunk ends inside each sequence it holds; else a byte and 7 bytes. The
// reader's own too.
std::vector<std::size_t> ChunkSizes(std::size_t size) {
    std::vector<std::size_t> sizes{1, 7, kChunk};
    for (std::size_t chunk = 2; size <= 512 && chunk <= size; ++chunk)
        sizes.push_back(chunk);
    return sizes;
}

// Expects the file holding bytes to read as tokens at every chunk size.
void ExpectTokensAtEveryChunkSize(const std::string& bytes, const std::string& tokens,
                                  const TabSeparatedLines& tabLines = {}) {
    TempFolder folder;
    WriteFile("file.txt", bytes);
    for (const std::size_t chunk : ChunkSizes(bytes.size())) {
        EXPECT_EQ(TokensOf("file.txt", chunk, tabLines), tokens)
            << "read " << chunk << " bytes at a time";
        if (testing::Test::HasFailure())
            return;
    }
}

std::string Repeated(const std::string& text, std::size_t times) {
    std::string repeated;
    for (std::size_t time = 0; time < times; ++time)
        repeated += text;
    return repeated;
}

// name becomes part of the test's name, so it may hold only letters, digits and underscores and
// must be unique in its table. bytes may hold NULs; a literal with one inside needs its length
// given, or the string would end there.
struct TokenCase {
    const char* name;
    std::string bytes;
    std::string tokens;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TokenCase.
void PrintTo(const TokenCase& c, std::ostream* out) {
    *out << c.name;
}

class TextReaderTokens : public testing::TestWithParam<TokenCase> {};

TEST_P(TextReaderTokens, GivesEachTokenWithItsLineWhateverTheChunkSize) {
    ExpectTokensAtEveryChunkSize(GetParam().bytes, GetParam().tokens);
}

// One character of each UTF-8 length: A, e acute, the euro sign and a face beyond 16 bits.
const std::u16string kEachLength = u"A\u00E9\u20AC\U0001F600";
const std::string kEachLengthUtf8 = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
const std::string kOdd = "is not valid UTF-16: an odd number of bytes";
const std::string kLone = "is not valid UTF-16: a lone surrogate";

INSTANTIATE_TEST_SUITE_P(
    TTextReader, TextReaderTokens,
    testing::Values(
        TokenCase{"LineFeeds", "a b\nc\n\nd", "1:a 1:b 2:c 4:d"},
        TokenCase{"CarriageReturnLineFeeds", "a b\r\nc\r\n\r\nd\r\n", "1:a 1:b 2:c 4:d"},
        TokenCase{"CarriageReturnsAlone", "a b\rc\r\rd\r", "1:a 1:b 2:c 4:d"},
        TokenCase{"MixedLineEnds", "a\r\nb\rc\nd", "1:a 2:b 3:c 4:d"},
        TokenCase{"TabsAndBlanks", "\t a\t\tb \f\vc", "1:a 1:b 1:c"},
        TokenCase{"Utf8MarkPassedOver",
                  "\xEF\xBB\xBF"
                  "a b",
                  "1:a 1:b"},
        TokenCase{"Utf8MarkOnlyAtTheStart",
                  "a \xEF\xBB\xBF"
                  "b",
                  "1:a 1:\xEF\xBB\xBF"
                  "b"},
        TokenCase{"NulIsPartOfAToken", std::string("a\0b c", 5), "1:a\\x00b 1:c"},
        TokenCase{"CtrlZEndsTheText",
                  "a b\n\x1A"
                  "c d",
                  "1:a 1:b"},
        TokenCase{"Utf16LittleEndian", Utf16(true, kEachLength + u" x\r\ny"),
                  "1:" + kEachLengthUtf8 + " 1:x 2:y"},
        TokenCase{"Utf16BigEndian", Utf16(false, u"a\rb\nc"), "1:a 2:b 3:c"},
        TokenCase{"Utf16KeepsCtrlZ",
                  Utf16(true, u"a\x1A"
                              u"b"),
                  "1:a\\x1Ab"},
        TokenCase{"Utf16OnlyTheMark", Utf16(false, u""), ""},
        TokenCase{"Utf16OddByteCount", Utf16(true, u"a\nb\n") + "c", "1:a 2:b | 3: " + kOdd},
        TokenCase{"Utf16HighSurrogateAtTheEnd", Utf16(false, u"a\n") + "\xD8\x3D",
                  "1:a | 2: " + kLone},
        TokenCase{"Utf16HighSurrogateBeforeALetter",
                  Utf16(true, u"a") + std::string("\x3D\xD8\x41\x00", 4), "1:a | 1: " + kLone},
        TokenCase{"Utf16LowSurrogateFirst", Utf16(false, u"a\n\n") + std::string("\xDE\x00", 2),
                  "1:a | 3: " + kLone},
        TokenCase{"Utf16HighSurrogateAndHalfAUnit",
                  Utf16(true, u"") + std::string("\x3D\xD8\x00", 3), " | 1: " + kLone},
        // Where the reader's chunks meet: a CR LF, a token and a UTF-16 unit split between two.
        TokenCase{"CarriageReturnLineFeedAcrossChunks", std::string(kChunk - 2, ' ') + "a\r\nb",
                  "1:a 2:b"},
        TokenCase{"TokenAcrossChunks", std::string(kChunk - 2, ' ') + "abcd e", "1:abcd 1:e"},
        // The mark and the blanks fill the first chunk but for one unit: the high surrogate.
        TokenCase{"Utf16SurrogatePairAcrossChunks",
                  Utf16(true, std::u16string(kChunk / 2 - 2, u' ') + u"\U0001F600\u20AC\nz"),
                  "1:\xF0\x9F\x98\x80\xE2\x82\xAC 2:z"},
        // The last comma of the first chunk starts the empty fields at the end of a line.
        TokenCase{"EmptyFieldsAtTheEndAcrossChunks", std::string(kChunk - 5, ' ') + "1,2,,,\n3",
                  "1:1 1:2 2:3"},
        TokenCase{"EmptyFieldsAtTheEndLongerThanAChunk", "1,2" + std::string(kChunk, ',') + "\n3",
                  "1:1 1:2 2:3"},
        TokenCase{"SeparatorsAloneLongerThanAChunk", std::string(kChunk + 10, ',') + "\n1 2",
                  "2:1 2:2"},
        // Read again from its start once the text after it is seen.
        TokenCase{"BothSeparatorsStartingALineLongerThanAChunk",
                  ",;" + std::string(kChunk, ' ') + ";x", "1: 1:;!"},
        TokenCase{"EmptyFieldsStartingALineLongerThanAChunk", std::string(kChunk, ';') + "x\n2",
                  Repeated("1: ", kChunk) + "1:x 2:2"}),
    [](const testing::TestParamInfo<TokenCase>& tested) { return tested.param.name; });

// Lines as spreadsheets save them: fields separated by commas or semicolons, quoted or not.
INSTANTIATE_TEST_SUITE_P(
    Spreadsheet, TextReaderTokens,
    testing::Values(
        TokenCase{"Commas", "1,2.551,645.8542\r\n2,-3.4,5e3",
                  "1:1 1:2.551 1:645.8542 2:2 2:-3.4 2:5e3"},
        TokenCase{"SemicolonsWithDecimalCommas", "1;2,551;645,8542;-1,5e3",
                  "1:1 1:2.551 1:645.8542 1:-1.5e3"},
        TokenCase{"SemicolonsWithFullStops", "1;2.551;645.8542", "1:1 1:2.551 1:645.8542"},
        TokenCase{"OnlyNumbersLoseTheirComma", "x;a,b;1,5", "1:x 1:a,b 1:1.5"},
        TokenCase{"Quoted", "\"1\",\"2.551\",\"say_\"\"hi\"\"\"", "1:1 1:2.551 1:say_\"hi\""},
        TokenCase{"QuotedDecimalComma", "\"1\";\"2,5\"", "1:1 1:2.5"},
        TokenCase{"QuotedCommaInACommaLine", "1,\"2,5\",3", "1:1 1:2,5 1:3"},
        TokenCase{"BlanksAroundFields", " 1 , 2.5 ,3 \n", "1:1 1:2.5 1:3"},
        TokenCase{"BlanksInsideAField", "7;J._Smith  x;-18", "1:7 1:J._Smith  x 1:-18"},
        TokenCase{"EmptyFields", "1,,3\n;;x", "1:1 1: 1:3 2: 2: 2:x"},
        TokenCase{"EmptyFieldsAtTheEndAreNoTokens", "1,2,,\n3;4;;\n5", "1:1 1:2 2:3 2:4 3:5"},
        TokenCase{"LinesOfSeparatorsAloneAreEmpty", "1;2\r\n;;;\r\n , ,\n3,4", "1:1 1:2 4:3 4:4"},
        TokenCase{"ALineEndEndsAQuotedField", "\"a\nb\",c\nd", "1:a 2:b\" 2:c 3:d"},
        TokenCase{"EachLineItsOwnSeparator", "1,2\n3;4\n5 6", "1:1 1:2 2:3 2:4 3:5 3:6"},
        TokenCase{"CommasThenASemicolon", "1,5;2,5", "1:1 1:5;2! 1:5!"},
        TokenCase{"BlanksThenASemicolon", "1 2;3 4", "1:1 1:2;3! 1:4!"},
        TokenCase{"BlanksWithADecimalCommaAsNow", "1 2,5\t3", "1:1 1:2,5 1:3"},
        TokenCase{"EmptyFieldsAtTheEndOfTheText", "1,2,,", "1:1 1:2"},
        TokenCase{"SeparatorsAloneAtTheEndOfTheText", "1\r\n;; ;", "1:1"},
        // Other white space is no blank: the empty fields before it are tokens.
        TokenCase{"EmptyFieldsBeforeOtherWhiteSpace", "a,,,\v\nb,,\v,,\nc", "1:a 1: 1: 2:b 2: 3:c"},
        TokenCase{"EmptyFieldsStartingALine", " ,,x;\n;;\"q\"", "1: 1: 1:x;! 2: 2: 2:q"},
        TokenCase{"BothSeparatorsStartingALine", ",;,x\n;,;\t,y", "1: 1:;! 1:x! 2: 2:, 2:,y"},
        TokenCase{"QuotesAtTheEndsOfFields", "1,\"a\"\"\",,\n\"\"\"\",", "1:1 1:a\" 2:\""}),
    [](const testing::TestParamInfo<TokenCase>& tested) { return tested.param.name; });

// A table of fields separated by blanks, with blanks at the ends of its rows and a row of
// blanks alone: saved from a spreadsheet, they are empty fields at the ends of rows and a row
// of separators alone, which hold no token.
const std::string kTableOfBlanks = "sample level result\n"
                                   "1 -18 2.551  \n"
                                   "   \n"
                                   "2 10 645.8542 \n"
                                   "3 -2 -1.5e3\n"
                                   "\n"
                                   "4 2 0.5   \n";

// kTableOfBlanks saved in the way of saved, after lines of blanks that make the empty field at
// the end of its second row start at the last byte of the reader's first chunk.
std::string SavedAcrossTheFirstChunk(const SpreadsheetCase& saved, std::string& twin) {
    const auto save = [&saved](const std::string& text) {
        return SpreadsheetSaved(text, saved.separator, saved.quoted, saved.decimalComma);
    };
    const std::size_t emptyFields = save(kTableOfBlanks).find(std::string(2, saved.separator));
    const std::size_t before = kChunk - 2 - emptyFields; // bytes of lines of separators alone
    twin = std::string(before % 2 == 0 ? "" : " \n") +
           std::string((before - before % 2 * 3) / 2, '\n') +
           kTableOfBlanks; // a blank line saved is a CR LF, one of a blank alone a separator too
    std::string bytes = save(twin);
    EXPECT_EQ(bytes.substr(kChunk - 2, 2), std::string(2, saved.separator));
    return bytes;
}

class SpreadsheetSavedTokens : public testing::TestWithParam<SpreadsheetCase> {};

// The tokens of a table saved from a spreadsheet are those of its twin of blanks, however its
// chunks fall.
TEST_P(SpreadsheetSavedTokens, AreThoseOfItsTwinOfBlanksWhateverTheChunkSize) {
    const SpreadsheetCase& saved = GetParam();
    ExpectTokensAtEveryChunkSize(
        SpreadsheetSaved(kTableOfBlanks, saved.separator, saved.quoted, saved.decimalComma),
        Tokens(kTableOfBlanks));
}

TEST_P(SpreadsheetSavedTokens, AreThoseOfItsTwinOfBlanksWhereTheFirstChunkEnds) {
    std::string twin;
    const std::string bytes = SavedAcrossTheFirstChunk(GetParam(), twin);
    ExpectTokensAtEveryChunkSize(bytes, Tokens(twin));
}

INSTANTIATE_TEST_SUITE_P(Spreadsheet, SpreadsheetSavedTokens, testing::ValuesIn(kSpreadsheetCases),
                         [](const testing::TestParamInfo<SpreadsheetCase>& tested) {
                             return tested.param.name;
                         });

// A line of separators alone ends NextOnLine as an empty line does, never taking the next one.
TEST(TTextReader, ALineOfSeparatorsAloneHasNoTokenOnIt) {
    TempFolder folder;
    WriteFile("file.txt", ";;,;;\r`\n1,2,,\n3");
    for (const std::size_t chunk : ChunkSizes(16)) {
        SCOPED_TRACE("read " + std::to_string(chunk) + " bytes at a time");
        TTextReader reader(chunk);
        ASSERT_EQ(reader.Open("file.txt"), TTextReader::Opening::Opened);
        TTextReader::Token token;
        EXPECT_FALSE(reader.NextOnLine(token));
        reader.SkipLine();
        ASSERT_TRUE(reader.NextOnLine(token));
        EXPECT_EQ(token.text, "`");
        reader.SkipLine();
        for (const char* field : {"1", "2"}) {
            ASSERT_TRUE(reader.NextOnLine(token));
            EXPECT_EQ(token.text, field);
        }
        EXPECT_FALSE(reader.NextOnLine(token));
        reader.SkipLine();
        ASSERT_TRUE(reader.NextOnLine(token));
        EXPECT_EQ(token.line, 4);
    }
}

TEST(TTextReader, KeepsTheStartOfALongTokenAndItsWholeLength) {
    TempFolder folder;
    const std::size_t length = 3 * kChunk + 17;
    WriteFile("long.txt", "a " + std::string(length, '7') + " b");
    for (const std::size_t chunk : ChunkSizes(length)) {
        SCOPED_TRACE("read " + std::to_string(chunk) + " bytes at a time");
        TTextReader reader(chunk);
        ASSERT_EQ(reader.Open("long.txt"), TTextReader::Opening::Opened);
        TTextReader::Token token;
        ASSERT_TRUE(reader.Next(token));
        ASSERT_TRUE(reader.Next(token));
        EXPECT_EQ(token.text, std::string(TTextReader::kLongestToken, '7'));
        EXPECT_EQ(token.length, length);
        EXPECT_TRUE(token.TooLong());
        ASSERT_TRUE(reader.Next(token));
        EXPECT_EQ(token.text, "b");
        EXPECT_FALSE(token.TooLong());
    }
}

// Empty fields passed over at once are handed out one by one, and SkipLine passes over those
// left with the rest of their line.
TEST(TTextReader, ReadsLineByLine) {
    TempFolder folder;
    WriteFile("lines.txt", "a b c\r\n\r  \rd e\nf,,,,x\ng");
    for (const std::size_t chunk : ChunkSizes(24)) {
        TTextReader reader(chunk);
        ASSERT_EQ(reader.Open("lines.txt"), TTextReader::Opening::Opened);
        std::string lines;
        while (!reader.AtEnd()) {
            lines += std::to_string(reader.Line()) + ":";
            TTextReader::Token token;
            for (int taken = 0; taken < 2 && reader.NextOnLine(token); ++taken)
                lines += "<" + token.text + ">";
            reader.SkipLine(); // what the line holds beyond two tokens is passed over
            lines += " ";
        }
        EXPECT_EQ(lines, "1:<a><b> 2: 3: 4:<d><e> 5:<f><> 6:<g> ")
            << "read " << chunk << " bytes at a time";
    }
}

// Lines with tabs, read with the tab-separated lines of a format of three fields, of a run
// file's peak lines (three numbers first) or of the results table's records.
constexpr TabSeparatedLines kThreeFields = {3, false, false};
constexpr TabSeparatedLines kThreeNumbersFirst = {3, true, true};
constexpr TabSeparatedLines kElevenFields = {11, false, false};

struct TabLineCase {
    const char* name;
    TabSeparatedLines tabLines;
    std::string bytes;
    std::string tokens;
};

void PrintTo(const TabLineCase& c, std::ostream* out) {
    *out << c.name;
}

class TabSeparatedTokens : public testing::TestWithParam<TabLineCase> {};

TEST_P(TabSeparatedTokens, AreThoseOfTheLinesFieldsWhateverTheChunkSize) {
    ExpectTokensAtEveryChunkSize(GetParam().bytes, GetParam().tokens, GetParam().tabLines);
}

INSTANTIATE_TEST_SUITE_P(
    TTextReader, TabSeparatedTokens,
    testing::Values(
        TabLineCase{"CellsOfSeveralWords", kThreeFields, "HPLC 1\tJ. Smith\t0,25\r\nx",
                    "1:HPLC 1~, 1:J. Smith~, 1:0,25~, 2:x"},
        TabLineCase{"EmptyCellsAndBlanksAroundCells", kThreeFields, "\t b \tc d\t\t\n\t\tz",
                    "1: 1:b 1:c d 2: 2: 2:z"},
        TabLineCase{"AQuotedTabIsPartOfItsCell", kThreeFields, "\"a\tb\"\tc\td",
                    "1:a\\x09b 1:c 1:d"},
        TabLineCase{"CommasAndSemicolonsArePartOfACell", kThreeFields, "a;b\tc,d\t1,5",
                    "1:a;b~, 1:c,d~, 1:1,5~,"},
        TabLineCase{"ALineOfTabsAloneIsEmpty", kThreeFields, "\t\t\t\n1\t2\t3", "2:1 2:2 2:3"},
        // Lines of another count read with their tabs as blanks, as they always have.
        TabLineCase{"MoreFieldsReadAsBlanks", kThreeFields, "a b\tc\td\te 2,5",
                    "1:a 1:b 1:c 1:d 1:e 1:2,5"},
        TabLineCase{"FewerFieldsReadAsBlanks", kThreeFields, "a b\tc\n\ta\t\tb",
                    "1:a 1:b 1:c 2:a 2:b"},
        TabLineCase{"EachLineOnItsOwn", kThreeFields, "a b\tc\td\n1 2 3\ne\tf g\t-0,5",
                    "1:a b 1:c 1:d 2:1 2:2 2:3 3:e~, 3:f g~, 3:-0,5~,"},
        TabLineCase{"NoneWithoutTheFormatsCount", {}, "a b\tc\td", "1:a 1:b 1:c 1:d"},
        // Peak lines: three numbers between tabs first, or the line reads as blanks.
        TabLineCase{"PeakLineOfDecimalCommas", kThreeNumbersFirst,
                    "1\t2,551\t645,8542\tCaffeine anhydrous",
                    "1:1~, 1:2,551~, 1:645,8542~, 1:Caffeine anhydrous~,"},
        TabLineCase{"PeakLineOfCommasThatCouldBeEither", kThreeNumbersFirst, "1\t2,551\t3,474",
                    "1:1~? 1:2,551~? 1:3,474~?"},
        TabLineCase{"PeakLineOfFullStops", kThreeNumbersFirst, "1\t2.551\t3.474\tPeak 1",
                    "1:1 1:2.551 1:3.474 1:Peak 1"},
        TabLineCase{"PeakLineWithBlanksFirst", kThreeNumbersFirst, "1 2,5 3\tA\tB",
                    "1:1 1:2,5 1:3 1:A 1:B"},
        TabLineCase{"PeakLineWithAnEmptyCell", kThreeNumbersFirst, "1\t\t2,5\t3", "1:1 1:2,5 1:3"},
        TabLineCase{"PeakLineWithASemicolon", kThreeNumbersFirst, "1\t2;5\t3", "1:1 1:2;5! 1:3!"},
        // Told apart wherever the reader's chunks end, a line longer than a chunk too.
        TabLineCase{"LineAcrossTheFirstChunk", kThreeFields,
                    std::string(kChunk - 4, ' ') + "a b\t1,5\tc\n1 2",
                    "1:a b~, 1:1,5~, 1:c~, 2:1 2:2"},
        // Text that breaks off after the line is told apart: its tokens up to there, then why.
        TabLineCase{"BrokenUtf16AfterATabSeparatedLine", kThreeFields,
                    Utf16(true, u"a b\tc\td") + "x",
                    "1:a b 1:c 1:d | 1: is not valid UTF-16: an odd number of bytes"},
        TabLineCase{"BrokenUtf16AfterALineOfBlanks", kThreeNumbersFirst,
                    Utf16(true, u"1 2\n3 4") + "x",
                    "1:1 1:2 2:3 2:4 | 2: is not valid UTF-16: an odd number of bytes"},
        TabLineCase{"LineLongerThanAChunk", kThreeFields,
                    "a\t" + std::string(kChunk + 5, 'x') + " y\t2,5",
                    "1:a~, 1:" + std::string(TextToken::kLongest, 'x') + "~, 1:2,5~,"}),
    [](const testing::TestParamInfo<TabLineCase>& tested) { return tested.param.name; });

// A number in its shortest C notation, which reads back as the very same number.
std::string Shortest(double value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// A saved cell as the reader must give it: a number's value, a word with its blanks, or with
// underscores for them where the way has none.
std::string Given(const SavedCell& cell, const SavingWay& way) {
    if (cell.number)
        return Shortest(std::strtod(cell.text.c_str(), nullptr));
    std::string text = cell.text;
    if (!way.wordsWithBlanks)
        std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

// The cells of rows from first on, a line of "<cell>" each.
std::string CellsGiven(const std::vector<SavedRow>& rows, std::size_t first, const SavingWay& way) {
    std::string lines;
    for (std::size_t row = first; row < rows.size(); ++row) {
        for (const SavedCell& cell : rows[row])
            lines += "<" + Given(cell, way) + ">";
        lines += "\n";
    }
    return lines;
}

// The fields of saved.txt, saved from rows, from the line of row first on, as the reader gives
// them, read chunk bytes at a time with tabLines: those that stand for numbers read as
// ReadNumber reads them on their line.
std::string CellsRead(const std::vector<SavedRow>& rows, std::size_t first, std::size_t chunk,
                      const TabSeparatedLines& tabLines) {
    TTextReader reader(chunk);
    reader.ReadTabSeparated(tabLines);
    if (reader.Open("saved.txt") != TTextReader::Opening::Opened)
        return "not opened";
    std::string lines;
    for (; !reader.AtEnd(); reader.SkipLine()) {
        const auto row = static_cast<std::size_t>(reader.Line() - 1);
        TTextReader::Token token;
        for (std::size_t cell = 0; row >= first && reader.NextOnLine(token); ++cell) {
            double value = 0;
            if (row >= rows.size() || cell >= rows[row].size() || !rows[row][cell].number)
                lines += "<" + token.text + ">";
            else if (ReadNumber(token.text, token.decimalMark, value) == Conversion::Done)
                lines += "<" + Shortest(value) + ">";
            else
                lines += "<not a number: " + token.text + ">";
        }
        if (row >= first)
            lines += "\n";
    }
    return lines;
}

class SavedWayCells : public testing::TestWithParam<SavingWay> {};

// A run file saved in each way gives the numbers of its peak lines, however its chunks fall.
TEST_P(SavedWayCells, OfARunFileAreItsNumbersWhateverTheChunkSize) {
    TempFolder folder;
    const std::string bytes = SavedBytes(kSavedRunFile, GetParam());
    WriteFile("saved.txt", bytes);
    for (const std::size_t chunk : ChunkSizes(bytes.size()))
        ASSERT_EQ(CellsRead(kSavedRunFile, 1, chunk, kThreeNumbersFirst),
                  CellsGiven(kSavedRunFile, 1, GetParam()))
            << "read " << chunk << " bytes at a time";
}

// A results table saved in each way gives each record its 11 fields, however its chunks fall.
TEST_P(SavedWayCells, OfATableAreItsFieldsWhateverTheChunkSize) {
    TempFolder folder;
    const std::string bytes = SavedBytes(kSavedTable, GetParam());
    WriteFile("saved.txt", bytes);
    for (const std::size_t chunk : ChunkSizes(bytes.size()))
        ASSERT_EQ(CellsRead(kSavedTable, 0, chunk, kElevenFields),
                  CellsGiven(kSavedTable, 0, GetParam()))
            << "read " << chunk << " bytes at a time";
}

INSTANTIATE_TEST_SUITE_P(Spreadsheet, SavedWayCells, testing::ValuesIn(kSavingWays),
                         [](const testing::TestParamInfo<SavingWay>& tested) {
                             return tested.param.name;
                         });

struct OpeningCase {
    const char* name;
    std::function<void()> make; // makes "file.txt"
    TTextReader::Opening opening;
    std::string problem; // the start of OpeningProblem
    // Null lets the case run; any other value is the reason it is skipped with.
    const char* skipped = nullptr;
};

void PrintTo(const OpeningCase& c, std::ostream* out) {
    *out << c.name;
}

class TextReaderOpening : public testing::TestWithParam<OpeningCase> {};

// Each is settled at once: nothing waits for a writer or reads without end.
TEST_P(TextReaderOpening, SaysWhyAFileIsNotRead) {
    const OpeningCase& c = GetParam();
    if (c.skipped)
        GTEST_SKIP() << c.skipped;
    TempFolder folder;
    c.make();
    TTextReader reader;
    const TTextReader::Opening opening = reader.Open("file.txt");
    EXPECT_EQ(opening, c.opening);
    // rfind from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(reader.OpeningProblem(opening).rfind(c.problem, 0), 0u)
        << reader.OpeningProblem(opening);
}

// A plain open of a fifo for reading blocks until a writer comes, so this case would hang if the
// reader did one.
void MakeFifo() {
#ifndef _WIN32
    ASSERT_EQ(mkfifo("file.txt", 0600), 0);
#endif
}

void MakeSocket() {
#ifndef _WIN32
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The relative name takes 9 bytes with its NUL, whereas the full path of a temporary folder
    // might not fit into sun_path, which holds only about a hundred.
    std::strcpy(address.sun_path, "file.txt");
    ASSERT_EQ(bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(server); // the socket file stays
#endif
}

INSTANTIATE_TEST_SUITE_P(
    TTextReader, TextReaderOpening,
    testing::Values(OpeningCase{"Missing", [] {}, TTextReader::Opening::Unopenable,
                                "cannot be opened: " + NoSuchFile()},
                    OpeningCase{"Folder", [] { fs::create_directory("file.txt"); },
                                TTextReader::Opening::Folder, "is a folder"},
                    OpeningCase{"Utf16WithoutMark",
                                [] {
                                    // Ten bytes, five little-endian units. The literal is cut
                                    // before 1 and 2 because \0 followed directly by such a digit
                                    // would read as one octal escape.
                                    WriteFile("file.txt", std::string("h\0\n\0"
                                                                      "1\0 \0"
                                                                      "2\0",
                                                                      10));
                                },
                                TTextReader::Opening::Utf16WithoutMark,
                                "looks like UTF-16 without"},
                    OpeningCase{"FifoWithoutWriter", MakeFifo, TTextReader::Opening::NotRegularFile,
                                "is not a regular file", NotOnWindows(kNoFifosOrDevices)},
                    OpeningCase{"LinkToAnEndlessDevice",
                                [] { fs::create_symlink("/dev/zero", "file.txt"); },
                                TTextReader::Opening::NotRegularFile, "is not a regular file",
                                NotOnWindows(kNoFifosOrDevices)},
                    OpeningCase{"Socket", MakeSocket, TTextReader::Opening::NotRegularFile,
                                "is not a regular file", NotOnWindows(kNoFifosOrDevices)}),
    [](const testing::TestParamInfo<OpeningCase>& tested) { return tested.param.name; });

} // namespace
