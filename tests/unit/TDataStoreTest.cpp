/*
 * Runs Tabulate over small folders of numbered run files and compares the report, the problems
 * handed on and LastFailure with expectations built here by separate code. Up to eight peak lines
 * of a run file give two numbers each, which TitleBlock and Row lay out for the fixed-width report
 * and Expected for the table formats. Files are written by relative name, so a TempFolder has to
 * be in place before the first WriteFile. GatheringStore keeps the problems in order, so that
 * messages can be checked beside rows. The parameterised suites run one body over a table of
 * cases: which outputs may be replaced, what a run file may hold, which paths lead to a run file,
 * and the formats.
 */
#include "Corvell/Data.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/NotOnWindows.h"
#include "tests/support/ReportHeads.h"
#include "tests/support/RunFiles.h"
#include "tests/support/SpreadsheetSaved.h"
#include "tests/support/SystemReasons.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Utf16.h"

#include "Files/FullPath.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <vector>
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;

// The width test keeps the unsigned subtraction from wrapping round to a huge count of blanks.
// Text longer than the width comes back whole and unpadded, so a column can grow but is never cut.
// "2.5" in a width of 20 gets 17 blanks.
std::string RightAligned(const std::string& text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// The indices are taken as text, so a test can spell them just as the report should. The first
// heading is 45 wide and the other seven 40, which makes the header row 7 + 45 + 7 * 40 = 332
// characters.
std::string TitleBlock(const std::string& start, const std::string& end) {
    std::string header = "File ID" + RightAligned("Peak 1", 45);
    for (int peak = 2; peak <= 8; ++peak)
        header += RightAligned("Peak " + std::to_string(peak), 40);
    // Native gives the line ends that a report file has on the system the test runs on. A
    // comparison with a stream instead of a file has to undo it with FromNative.
    return Native("*****     Output HPLC Data      *****\n\nStart File Index:   " + start +
                  "\nEnd File Index:     " + end + "\n\n" + header + "\n");
}

// The index is not padded: it follows 15 blanks and "File ", and the numbers come after it in
// columns of 20. With 16 numbers an index of "7" gives 20 + 1 + 320 = 341 characters and "42"
// gives 342, so a longer index moves the whole row to the right.
std::string Row(const std::string& index, const std::vector<std::string>& numbers) {
    std::string row = "               File " + index;
    for (const std::string& number : numbers)
        row += RightAligned(number, 20);
    return Native(row + "\n");
}

// Two numbers for each of eight peaks. A run file that cannot be read still gets a full row, so
// the rows of a report stay in step with its range.
const std::vector<std::string> kAllNan(16, "nan");

// A TDataStore that gathers its problems in the order they are handed on.
class GatheringStore : public TDataStore {
  public:
    GatheringStore() {
        // The handler holds the address of this object, so it is good only for the object that set
        // it; a copy would go on adding to the first one's list.
        SetProblemHandler([this](const Problem& found) { problems.push_back(found); });
    }
    // The list grows over all runs of a store and is not cleared between them. A test that runs
    // one store twice should look at back(), or count with the earlier run in mind.
    const std::vector<Problem>& Problems() const { return problems; }

  private:
    std::vector<Problem> problems;
};

// Each peak line starts with the peak's own number, which is not among the 16 numbers of the row;
// the two after it are. The lines mix signs, exponents, long fractions, closing zeros and a
// trailing word, so one file goes through most forms of a number.
const std::string kWorkedExample = "any header text\n"
                                   "1 2.5 123.456789\n"
                                   "2 10 0.000012345 shoulder\n"
                                   "3 -0.5 1.5e6\n"
                                   "4 0.1 42\n"
                                   "5 7 1e-4\n"
                                   "6 33.3333333 0.75\n"
                                   "7 8 9\n"
                                   "8 1.0 2.50\n";
const std::vector<std::string> kWorkedNumbers = {
    "2.5", "123.457", "10",      "1.2345e-05", "-0.5", "1.5e+06", "0.1", "42",
    "7",   "0.0001",  "33.3333", "0.75",       "8",    "9",       "1",   "2.5"};

// Every line of the report, which must be the title block and then the rows in order.
std::string Tabulated(int start, int end, const char* output = "report.txt") {
    // A new store for each call, so no failure, setting or stop from an earlier run can reach this
    // one.
    GatheringStore store;
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and so do not
    // compile in a function that returns a string. After a failure the file is read all the same,
    // and the caller's comparison then shows what was written.
    EXPECT_TRUE(store.Tabulate(start, end, output));
    EXPECT_EQ(store.LastFailure(), TDataStore::Failure::None);
    return ReadFile(output);
}

TEST(TDataStore, WritesTheWorkedExampleByteForByte) {
    TempFolder folder;
    WriteFile("7.txt", kWorkedExample);
    const std::string report = Tabulated(7, 7);
    EXPECT_EQ(report, TitleBlock("7", "7") + Row("7", kWorkedNumbers));
    // The header row has 332 characters and the row of a one-digit index 341.
    std::istringstream lines(FromNative(report));
    std::vector<std::string> line;
    // getline makes no extra line after the closing newline. The seven lines are the title, a
    // blank, the start, the end, a blank, the header row at [5] and the one row at [6].
    for (std::string text; std::getline(lines, text);)
        line.push_back(text);
    // An ASSERT, so that a report with fewer lines ends the test here instead of being indexed
    // past its end below.
    ASSERT_EQ(line.size(), 7u);
    EXPECT_EQ(line[5].size(), 332u);
    EXPECT_EQ(line[6].size(), 341u);
}

// A start above the end writes nothing: no report is made, and one there is kept as it was.
TEST(TDataStore, StartAboveEndWritesNothing) {
    TempFolder folder;
    WriteFile("5.txt", kWorkedExample);
    WriteFile("old.txt", "my notes\n");
    for (const char* output : {"report.txt", "old.txt"}) {
        GatheringStore store;
        EXPECT_FALSE(store.Tabulate(5, 4, output));
        EXPECT_EQ(store.LastFailure(), TDataStore::Failure::StartAboveEnd);
        ASSERT_EQ(store.Problems().size(), 1u);
        EXPECT_EQ(ProblemText(store.Problems()[0]),
                  std::string(output) + ": START 5 is above END 4: nothing was written");
    }
    EXPECT_FALSE(std::filesystem::exists("report.txt"));
    EXPECT_EQ(ReadFile("old.txt"), "my notes\n");
}

// The range crosses zero and has to come out in numeric order. Sorted by name, -1.txt would stand
// before -2.txt, and a loop over unsigned numbers would not reach either.
TEST(TDataStore, NegativeIndicesReadTheirRunFilesInOrder) {
    TempFolder folder;
    for (const char* name : {"-2.txt", "-1.txt", "0.txt", "1.txt"})
        WriteFile(name, kWorkedExample);
    EXPECT_EQ(Tabulated(-2, 1), TitleBlock("-2", "1") + Row("-2", kWorkedNumbers) +
                                    Row("-1", kWorkedNumbers) + Row("0", kWorkedNumbers) +
                                    Row("1", kWorkedNumbers));
}

// A file at the report's path before the run: replaced only when it is empty or begins with a
// report's whole head.
struct ExistingOutputCase {
    // Becomes part of the test's name, so it has to be unique in its suite and made of letters,
    // digits or underscores, as GoogleTest asks.
    const char* name;
    std::string content;
    bool replaced;
};

class ExistingReportPath : public testing::TestWithParam<ExistingOutputCase> {};

// A refused case goes on to a second run with SetReplaceAny, which shows that the refusal came
// from the content alone and that the same store can be used again after it.
TEST_P(ExistingReportPath, IsReplacedOnlyWhenAReportOrAskedTo) {
    TempFolder folder;
    WriteFile("notes.txt", GetParam().content);
    GatheringStore store;
    WriteFile("3.txt", kWorkedExample);
    // The whole report is compared, so nothing of a longer old file may be left behind its end, as
    // would happen if the new text were only written over the start of the 5000 characters of
    // LongerReport.
    const std::string report = TitleBlock("3", "3") + Row("3", kWorkedNumbers);
    if (GetParam().replaced) {
        EXPECT_TRUE(store.Tabulate(3, 3, "notes.txt"));
        EXPECT_EQ(ReadFile("notes.txt"), report);
        return;
    }
    EXPECT_FALSE(store.Tabulate(3, 3, "notes.txt"));
    EXPECT_EQ(store.LastFailure(), TDataStore::Failure::OutputNotReport);
    ASSERT_EQ(store.Problems().size(), 1u);
    EXPECT_EQ(ProblemText(store.Problems()[0]),
              "notes.txt exists and is not a peak report; nothing was written");
    // The content is compared byte for byte: a run that emptied the file first and looked at it
    // later would fail here.
    EXPECT_EQ(ReadFile("notes.txt"), GetParam().content);

    store.SetReplaceAny(true);
    EXPECT_TRUE(store.Tabulate(3, 3, "notes.txt"));
    EXPECT_EQ(ReadFile("notes.txt"), report);
}

// The title without its line end, 37 characters long. The cases below count from its size to reach
// places further on in a head, so a change to the text must keep to what FixedReportHead writes.
const std::string kTitle = "*****     Output HPLC Data      *****";

// The refused cases each miss a report's head by a little. HeadWithMixedLineEnds puts CR LF after
// the title and keeps plain newlines after it. HeadWithLeadingZeros changes one character 22
// places after the title: two line ends and the 20 characters of "Start File Index:   " bring it
// to the start index, which turns from 1 into 01. A table report is known by its whole first line
// with its line end, so the same header cut short, going on, or without a line end is refused.
// Headers without the Problem column still count as reports.
INSTANTIATE_TEST_SUITE_P(
    Outputs, ExistingReportPath,
    testing::Values(
        ExistingOutputCase{"Empty", "", true},
        ExistingOutputCase{"LongerReport",
                           TitleBlock("1", "9") + Row("1", kAllNan) + std::string(5000, 'x'), true},
        ExistingOutputCase{"ReportWithWindowsLineEnds", FixedReportHead(-5, 2147483647, "\r\n"),
                           true},
        ExistingOutputCase{"ReportOfNoRows", FixedReportHead(9, 1), true},
        ExistingOutputCase{"ReportCutAfterItsTitle", kTitle, false},
        ExistingOutputCase{"ReportCutInItsHeaderRow", FixedReportHead(1, 9).substr(0, 200), false},
        ExistingOutputCase{"TitleThenATable", kTitle + "\nheader\n1 2 3 w -18 w w w w w 0.5\n",
                           false},
        ExistingOutputCase{"TitleThenNotes", kTitle + "\n\nmy notes on runs 1 to 9\n", false},
        ExistingOutputCase{"HeadWithMixedLineEnds",
                           kTitle + "\r\n" + FixedReportHead(1, 9).substr(kTitle.size() + 1),
                           false},
        ExistingOutputCase{"HeadWithLeadingZeros",
                           FixedReportHead(1, 9).replace(kTitle.size() + 22, 1, "01"), false},
        ExistingOutputCase{"TitleFurtherOn", "notes\n" + kTitle + "\n", false},
        ExistingOutputCase{"TitleWithMoreOnItsLine", kTitle + " and notes\n", false},
        ExistingOutputCase{"ResultsTable", "header\n1 2 3 w -18 w w w w w 0.5\n", false},
        ExistingOutputCase{"AnyText", std::string(5000, 'x'), false},
        ExistingOutputCase{"OneNul", std::string(1, '\0'), false},
        ExistingOutputCase{"CsvReport", FirstLineOf(ReportFormat::Csv) + "\r\n1,2.5", true},
        ExistingOutputCase{"TsvReport", FirstLineOf(ReportFormat::Tsv) + "\n", true},
        ExistingOutputCase{"LongReport", FirstLineOf(ReportFormat::Long) + "\r\n", true},
        ExistingOutputCase{"CsvHeaderCutShort", "Run,Peak 1 retention time\r\n", false},
        ExistingOutputCase{"CsvHeaderWithoutItsLineEnd", FirstLineOf(ReportFormat::Csv), false},
        ExistingOutputCase{"CsvHeaderGoingOn", FirstLineOf(ReportFormat::Csv) + ",Notes\r\n",
                           false},
        ExistingOutputCase{"CsvReportBeforeProblems", TableHeaderBeforeProblems(',') + "\r\n1,2.5",
                           true},
        ExistingOutputCase{"TsvReportBeforeProblems", TableHeaderBeforeProblems('\t') + "\n", true},
        ExistingOutputCase{"LongReportBeforeProblems", kLongHeaderBeforeProblems + "\r\n", true},
        ExistingOutputCase{"CsvBeforeProblemsGoingOn",
                           TableHeaderBeforeProblems(',') + ",Notes\r\n", false},
        ExistingOutputCase{"ProblemColumnCutShort", TableHeaderBeforeProblems(',') + ",Prob\r\n",
                           false},
        ExistingOutputCase{"ProblemColumnOfAnotherSeparator",
                           TableHeaderBeforeProblems(',') + "\tProblem\r\n", false}),
    [](const testing::TestParamInfo<ExistingOutputCase>& paramInfo) {
        // Names each test by its case, so a failure shows "Empty" or "OneNul" and not a number
        // that shifts when a case is added.
        return paramInfo.param.name;
    });

// A device is written as before, whatever it would read as.
TEST(TDataStore, WritesToADeviceWithoutLookingAtIt) {
    // /dev/null has no like on Windows, so the test is skipped there with the reason as its
    // message. GTEST_SKIP returns from the test, and nothing after it runs.
    if (NotOnWindows(kNoFifosOrDevices))
        GTEST_SKIP() << kNoFifosOrDevices;
    TempFolder folder;
    WriteFile("3.txt", kWorkedExample);
    GatheringStore store;
    EXPECT_TRUE(store.Tabulate(3, 3, "/dev/null"));
    EXPECT_TRUE(store.Problems().empty());
}

// The last index is the greatest int, so a loop that steps an int past the end of the range would
// overflow, and one that runs while index <= end would never finish. The run file before it is
// absent, which also shows that the row of nan comes out at this edge.
TEST(TDataStore, EndsAtTheGreatestIndex) {
    TempFolder folder;
    WriteFile(std::to_string(INT_MAX) + ".txt", kWorkedExample);
    const std::string max = std::to_string(INT_MAX);
    const std::string beforeMax = std::to_string(INT_MAX - 1);
    EXPECT_EQ(Tabulated(INT_MAX - 1, INT_MAX),
              TitleBlock(beforeMax, max) + Row(beforeMax, kAllNan) + Row(max, kWorkedNumbers));
}

// A problem expected: its line and a part of its message.
struct ExpectedProblem {
    int line;
    std::string text;
};

struct RunFileCase {
    const char* name;
    std::string content;
    // The 16 numbers of the row as the report prints them, two for each peak. The peak's own
    // number is left out, so an error in it changes the problems and not this list.
    std::vector<std::string> numbers;
    std::vector<ExpectedProblem> problems; // in order
};

// Fills the row up to 16 with nan, for a run file that ends early: Numbers({"1", "1", "2", "2"})
// has peaks 1 and 2 and then twelve nan. The list is taken by value because it is lengthened in
// place.
std::vector<std::string> Numbers(std::vector<std::string> read) {
    read.resize(16, "nan");
    return read;
}

// What kEightPeakLines reads as: peak n has n for both its numbers. A value that landed in another
// peak's column would therefore show at once.
const std::vector<std::string> kOneToEight = {"1", "1", "2", "2", "3", "3", "4", "4",
                                              "5", "5", "6", "6", "7", "7", "8", "8"};

class RunFileContent : public testing::TestWithParam<RunFileCase> {};

// Tabulate has to succeed in every case, since a bad run file costs numbers in its row and not the
// report. Row and problems are both compared, so a number lost without a word fails, and so does a
// problem reported for a number that was read.
TEST_P(RunFileContent, GivesTheRowAndProblem) {
    const RunFileCase& c = GetParam();
    TempFolder folder;
    WriteFile("42.txt", c.content);
    GatheringStore store;
    ASSERT_TRUE(store.Tabulate(42, 42, "report.txt"));
    EXPECT_EQ(ReadFile("report.txt"), TitleBlock("42", "42") + Row("42", c.numbers));
    // The counts have to agree before the loop indexes both lists. This also catches a problem too
    // many, which the loop alone would pass over.
    ASSERT_EQ(store.Problems().size(), c.problems.size());
    for (std::size_t i = 0; i < c.problems.size(); ++i) {
        const Problem& problem = store.Problems()[i];
        EXPECT_EQ(problem.file, "42.txt");
        EXPECT_EQ(problem.line, c.problems[i].line) << problem.message;
        // Only a part of the message is looked for, so a case can give as much of the wording as
        // matters to it; on a failure the whole message is printed.
        EXPECT_NE(problem.message.find(c.problems[i].text), std::string::npos) << problem.message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    TDataStore, RunFileContent,
    testing::Values(
        RunFileCase{"ExtraNumbersAndText",
                    "h\n1 1 1 9 9 text\n2 2 2 x\n" + kEightPeakLines.substr(12),
                    kOneToEight,
                    {}},
        RunFileCase{"LinesAfterTheEighthUnread",
                    "h\n" + kEightPeakLines + "not numbers\n",
                    kOneToEight,
                    {}},
        RunFileCase{"BlankLinesPassedOver",
                    "h\n\n\n1 1 1\n\n2 2 2\n" + kEightPeakLines.substr(12),
                    kOneToEight,
                    {}},
        RunFileCase{"EmptyHeaderLine", "\n" + kEightPeakLines, kOneToEight, {}},
        RunFileCase{"CarriageReturns",
                    "h\r\n1 1 1\r\n2 2 2\r\n3 3 3\r\n4 4 4\r\n5 5 5\r\n"
                    "6 6 6\r\n7 7 7\r\n8 8 8\r\n",
                    kOneToEight,
                    {}},
        RunFileCase{"LongHeaderAndTrailingText",
                    std::string(1000, 'h') + "\n1 1 1 " + std::string(1000, 't') + "\n" +
                        kEightPeakLines.substr(6),
                    kOneToEight,
                    {}},
        // A peak line is read on its own: what it lacks is nan, and the next line stays whole.
        RunFileCase{
            "TwoNumberLineKeepsTheNextLineWhole",
            "h\n1 1\n2 2 2\n3 3 3\n4 4 4\n5 5 5\n6 6 6\n7 7 7\n8 8 8\n9 9 9\n",
            {"1", "nan", "2", "2", "3", "3", "4", "4", "5", "5", "6", "6", "7", "7", "8", "8"},
            {{2, "peak line 1 ends after its second number; its third is missing"}}},
        RunFileCase{"ShiftedColumnsOfALostArea",
                    "h\n1 2.5 10\n2 3.1 20\n3 4.372\n4 5.5 40\n5 6 50\n6 7 60\n7 8 70\n8 9 80\n",
                    {"2.5", "10", "3.1", "20", "4.372", "nan", "5.5", "40", "6", "50", "7", "60",
                     "8", "70", "9", "80"},
                    {{4, "peak line 3 ends after its second number; its third is missing"}}},
        RunFileCase{
            "OneNumberLine",
            "h\n1 1 1\n2\n" + kEightPeakLines.substr(12),
            {"1", "1", "nan", "nan", "3", "3", "4", "4", "5", "5", "6", "6", "7", "7", "8", "8"},
            {{3, "peak line 2 ends after its first number; its second and third are "
                 "missing"}}},
        // A run file that lost its header line: the peaks start on line 1, in their columns.
        RunFileCase{"HeaderLineMissing",
                    kEightPeakLines,
                    kOneToEight,
                    {{1, "reads as peak line 1; the header line is missing"}}},
        RunFileCase{"HeaderLineMissingAndTextAtTheEnd",
                    kEightPeakLines + "end of run\n",
                    kOneToEight,
                    {{1, "reads as peak line 1; the header line is missing"}}},
        RunFileCase{"NumbersInTheHeaderLine", "1 2 3\n" + kEightPeakLines, kOneToEight, {}},
        RunFileCase{"CarriageReturnsAlone",
                    "h\r1 1 1\r2 2 2\r3 3 3\r4 4 4\r5 5 5\r6 6 6\r7 7 7\r8 8 8\r",
                    kOneToEight,
                    {}},
        RunFileCase{
            "LongToken",
            "h\n1 1 1\n2 " + std::string(100000, '2') + " 2\n" + kEightPeakLines.substr(12),
            {"1", "1", "nan", "2", "3", "3", "4", "4", "5", "5", "6", "6", "7", "7", "8", "8"},
            {{3, "peak line 2: \"" + std::string(40, '2') +
                     "...\" is longer than 256 characters, so not a number"}}},
        RunFileCase{"CtrlZEndsTheText",
                    "h\n1 1 1\n2 2 2\n\x1A" + kEightPeakLines.substr(12),
                    Numbers({"1", "1", "2", "2"}),
                    {{0, "ends before peak line 3"}}},
        RunFileCase{
            "OddNumberForms",
            "h\n1 .5 5.\n2 +2 -2e+1\n" + kEightPeakLines.substr(12),
            {"0.5", "5", "2", "-20", "3", "3", "4", "4", "5", "5", "6", "6", "7", "7", "8", "8"},
            {}},
        RunFileCase{
            "EndsEarly",
            "h\n1 1 1\n2 2 2\n3 3",
            Numbers({"1", "1", "2", "2", "3"}),
            {{4, "peak line 3 ends after its second number"}, {0, "ends before peak line 4"}}},
        RunFileCase{"Empty", "", kAllNan, {{0, "ends before peak line 1"}}},
        // A token that is not wholly a number costs its own column only.
        RunFileCase{"BadFirstNumber",
                    "h\n1 1 1\n2x 2 2\n" + kEightPeakLines.substr(12),
                    kOneToEight,
                    {{3, "peak line 2: \"2x\" is not a number"}}},
        RunFileCase{
            "BadSecondNumber",
            "h\n1 1 1\n2 1.2.3 2\n" + kEightPeakLines.substr(12),
            {"1", "1", "nan", "2", "3", "3", "4", "4", "5", "5", "6", "6", "7", "7", "8", "8"},
            {{3, "peak line 2: \"1.2.3\" is not a number"}}},
        RunFileCase{
            "BadThirdNumber",
            "h\n1 1 1\n2 2 1.5e3x\n" + kEightPeakLines.substr(12),
            {"1", "1", "2", "nan", "3", "3", "4", "4", "5", "5", "6", "6", "7", "7", "8", "8"},
            {{3, "peak line 2: \"1.5e3x\" is not a number"}}},
        RunFileCase{"BadNumbersOnShortLines",
                    "h\n1 1\nn/a\n2 - 2\n" + kEightPeakLines.substr(18),
                    {"1", "nan", "nan", "nan", "nan", "2", "4", "4", "5", "5", "6", "6", "7", "7",
                     "8", "8"},
                    {{2, "peak line 1 ends after its second number"},
                     {3, "peak line 2: \"n/a\" is not a number"},
                     {3, "peak line 2 ends after its first number"},
                     {4, "peak line 3: \"-\" is not a number"}}},
        RunFileCase{
            "BadNumberAtTheEnd",
            "h\n" + kEightPeakLines.substr(0, 42) + "8 8 eight",
            {"1", "1", "2", "2", "3", "3", "4", "4", "5", "5", "6", "6", "7", "7", "8", "nan"},
            {{9, "peak line 8: \"eight\" is not a number"}}},
        RunFileCase{"TextWhereANumberBelongs",
                    "h\n1 1 1\n2 2 2\n3 n/a 3\n4 4 4\n",
                    Numbers({"1", "1", "2", "2", "nan", "3", "4", "4"}),
                    {{4, "\"n/a\" is not a number"}, {0, "ends before peak line 5"}}},
        RunFileCase{"DecimalComma",
                    "h\n1 1 1\n2 2,5 2\n",
                    Numbers({"1", "1", "nan", "2"}),
                    {{3, "\"2,5\" is not a number (a decimal comma? numbers need a full stop)"},
                     {0, "ends before peak line 3"}}},
        // Saved from a spreadsheet: decimal commas between tabs, thousands separators.
        RunFileCase{"TabsAndDecimalCommas",
                    "Peak\tTime\tArea\r\n1\t2,551\t645,8542\tA b\r\n2\t3,474\t2.166,7339\r\n",
                    Numbers({"2.551", "645.854", "3.474", "2166.73"}),
                    {{0, "ends before peak line 3"}}},
        RunFileCase{"TabsAsBlanksWhereTheNumbersAreNotBetweenTabs",
                    "h\n1 2.5 10\tA b\tc\n2\t\t3.5\t20\n",
                    Numbers({"2.5", "10", "3.5", "20"}),
                    {{0, "ends before peak line 3"}}},
        RunFileCase{"ThousandsSeparators",
                    "h\n1;1.234,5;12.345.678,9\n2,\"1,234.5\",\"1,234\"\n",
                    Numbers({"1234.5", "1.23457e+07", "1234.5"}),
                    {{3, "peak line 2: \"1,234\" is not a number (1.234 with a decimal comma, or "
                         "1234 with a thousands separator?)"},
                     {0, "ends before peak line 3"}}},
        RunFileCase{"ThousandsSeparatorsOutOfPlace",
                    "h\n1;1,23.4;1.2345,6\n",
                    Numbers({}),
                    {{2, "peak line 1: \"1,23.4\" is not a number (thousands separators out of "
                         "place? they stand between groups of three digits, before the decimal "
                         "mark)"},
                     {2, "peak line 1: \"1.2345,6\" is not a number (thousands separators out "
                         "of place?"},
                     {0, "ends before peak line 2"}}},
        RunFileCase{"OutOfRange",
                    "h\n1 1 1\n2 1e400 -1e400\n",
                    Numbers({"1", "1"}),
                    {{3, "\"1e400\" is not a number (out of range)"},
                     {3, "\"-1e400\" is not a number (out of range)"},
                     {0, "ends before peak line 3"}}},
        RunFileCase{"Utf16LittleEndian", Utf16(true, "h\r\n" + kEightPeakLines), kOneToEight, {}},
        RunFileCase{"Utf16BigEndian",
                    Utf16(false, "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80\n" + kEightPeakLines),
                    kOneToEight,
                    {}},
        RunFileCase{
            "Utf16NotANumber",
            Utf16(true, "h\n1 1 1\n2 \xE2\x88\x92"
                        "2 2\n" +
                            kEightPeakLines.substr(12)),
            {"1", "1", "nan", "2", "3", "3", "4", "4", "5", "5", "6", "6", "7", "7", "8", "8"},
            {{3, "peak line 2: \"\xE2\x88\x92"
                 "2\" is not a number"}}},
        RunFileCase{"Utf16OddByteCount",
                    Utf16(true, "h\n1 1 1\n2 2 2\n3 3") + "\n",
                    kAllNan,
                    {{4, "is not valid UTF-16: an odd number of bytes"}}},
        // Lines after the eighth peak line are never read, broken or not.
        RunFileCase{"Utf16OddByteCountAfterTheEighthLine",
                    Utf16(true, "h\n" + kEightPeakLines + "9 9 9\n") + "\n",
                    kOneToEight,
                    {}},
        RunFileCase{"Utf16LoneSurrogate",
                    Utf16(false, "h\n1 1 1\n") + std::string("\xD8\x01\x00 ", 4) +
                        Utf16(false, kEightPeakLines).substr(2),
                    kAllNan,
                    {{3, "is not valid UTF-16: a lone surrogate"}}},
        // One problem for the file, not one for each of its 24 numbers.
        RunFileCase{"Utf16WithoutMarkLittleEndian",
                    Utf16(true, "h\r\n" + kEightPeakLines).substr(2),
                    kAllNan,
                    {{0, "looks like UTF-16 without a byte-order mark; save it as UTF-8 or as "
                         "UTF-16 with a byte-order mark"}}},
        RunFileCase{"Utf16WithoutMarkBigEndian",
                    Utf16(false, "h\n" + kEightPeakLines).substr(2),
                    kAllNan,
                    {{0, "looks like UTF-16 without a byte-order mark"}}},
        RunFileCase{"Utf8MarkInTheHeader", "\xEF\xBB\xBFh\n" + kEightPeakLines, kOneToEight, {}},
        RunFileCase{"HeaderStartingLikeAMark", "\xFF\n" + kEightPeakLines, kOneToEight, {}}),
    [](const testing::TestParamInfo<RunFileCase>& tested) { return tested.param.name; });

// Four neighbours in one range: absent, broken, absent and whole. Run file 2 gives a 1 after its
// nan, which shows that a bad token does not end its line, and nothing of it may reach the row of
// run file 4.
TEST(TDataStore, ReadsEachRunFileOnItsOwn) {
    TempFolder folder;
    WriteFile("2.txt", "h\n1 x 1\n");
    WriteFile("4.txt", kWorkedExample);
    GatheringStore store;
    ASSERT_TRUE(store.Tabulate(1, 4, "report.txt"));
    EXPECT_EQ(ReadFile("report.txt"), TitleBlock("1", "4") + Row("1", kAllNan) +
                                          Row("2", Numbers({"nan", "1"})) + Row("3", kAllNan) +
                                          Row("4", kWorkedNumbers));
    std::vector<std::string> names;
    for (const Problem& problem : store.Problems())
        names.push_back(problem.file);
    EXPECT_EQ(names, (std::vector<std::string>{"1.txt", "2.txt", "2.txt", "3.txt"}));
    EXPECT_EQ(store.Problems()[0].message, "cannot be opened: " + NoSuchFile());
}

// Both handlers write to one list, so the order between them can be seen. The problem of run file
// 1 has to come before "row 1", since a caller that shows progress would otherwise count a row as
// done before saying what was wrong with it. Run file 2 is whole and adds only its row.
TEST(TDataStore, HandsOnEachProblemBeforeTheNextRow) {
    TempFolder folder;
    WriteFile("2.txt", kWorkedExample);
    TDataStore store;
    std::vector<std::string> events;
    store.SetProblemHandler(
        [&](const Problem& problem) { events.push_back("problem " + problem.file); });
    store.SetProgressHandler(
        [&](std::int64_t rows, std::int64_t) { events.push_back("row " + std::to_string(rows)); });
    ASSERT_TRUE(store.Tabulate(1, 3, "report.txt"));
    EXPECT_EQ(events, (std::vector<std::string>{"problem 1.txt", "row 1", "row 2", "problem 3.txt",
                                                "row 3"}));
}

// This form of Tabulate takes a stream, the name to use for it in problems, and the identity of
// the file behind it, here none. Its report holds the same text as a file's.
TEST(TDataStore, WritesToTheCallersStream) {
    TempFolder folder;
    WriteFile("7.txt", kWorkedExample);
    GatheringStore store;
    std::ostringstream report;
    EXPECT_TRUE(store.Tabulate(6, 7, report, "standard output", std::nullopt));
    // A stream of the caller's gets plain newlines; text mode makes CR LF of them in a file.
    EXPECT_EQ(report.str(),
              FromNative(TitleBlock("6", "7") + Row("6", kAllNan) + Row("7", kWorkedNumbers)));
    ASSERT_EQ(store.Problems().size(), 1u);

    // A stream that is already broken takes nothing, so the run has to notice that its output
    // failed and report OutputCut instead of success.
    std::ostringstream failing;
    failing.setstate(std::ios::badbit);
    EXPECT_FALSE(store.Tabulate(6, 7, failing, "standard output", std::nullopt));
    EXPECT_EQ(store.LastFailure(), TDataStore::Failure::OutputCut);
    // back() is used because the same store still holds the problem of run file 6 from the first
    // run. The output's problem is the last one handed on, under the name that the caller gave.
    EXPECT_EQ(store.Problems().back().file, "standard output");
}

// A folder called 5.txt counts as a run file that cannot be read: the row is all nan, the run
// succeeds, and the message names the cause instead of passing on a reason from the system.
TEST(TDataStore, NamesARunFileThatIsAFolder) {
    TempFolder folder;
    fs::create_directory("5.txt");
    GatheringStore store;
    ASSERT_TRUE(store.Tabulate(5, 5, "report.txt"));
    EXPECT_EQ(ReadFile("report.txt"), TitleBlock("5", "5") + Row("5", kAllNan));
    ASSERT_EQ(store.Problems().size(), 1u);
    EXPECT_EQ(store.Problems()[0].message, "is a folder, not a run file");
}

// A stop asked for before the run begins, as a Close while the window gets ready, is kept.
TEST(TDataStore, KeepsAStopAskedForBeforeTheRun) {
    TempFolder folder;
    WriteFile("1.txt", kWorkedExample);
    TDataStore store;
    store.Stop();
    EXPECT_FALSE(store.Tabulate(1, 3, "report.txt"));
    EXPECT_EQ(store.LastFailure(), TDataStore::Failure::Stopped);
    EXPECT_EQ(store.RowsWritten(), 0);
    // The head is written although the run was stopped, so what is left is a whole report of no
    // rows, which a later run can recognise and replace.
    EXPECT_EQ(ReadFile("report.txt"), TitleBlock("1", "3"));
}

// Standard output that a shell sent to a run file of the range, by its identity.
TEST(TDataStore, RefusesACallersStreamThatIsARunFile) {
    TempFolder folder;
    WriteFile("2.txt", kWorkedExample);
    WriteFile("5.txt", kWorkedExample);
    // Both with one job and with more jobs than the range has rows, since the check has to come
    // before any run file is read or any text written, however the work is shared out.
    for (const int jobs : {1, 32}) {
        GatheringStore store;
        store.SetJobs(jobs);
        std::ostringstream report;
        // The stream itself is only a string in memory; the identity passed beside it is what says
        // that it leads to 2.txt. The range 1 to 3 includes that run file, so the run is refused
        // before the head is written.
        EXPECT_FALSE(store.Tabulate(1, 3, report, "standard output", IdentityOf("2.txt")));
        EXPECT_EQ(store.LastFailure(), TDataStore::Failure::OutputIsRunFile);
        EXPECT_EQ(report.str(), "");
        // 5.txt is a run file by name too but lies outside 1 to 3, so writing to it cannot spoil
        // what is being read, and the same store goes on to succeed.
        EXPECT_TRUE(store.Tabulate(1, 3, report, "standard output", IdentityOf("5.txt")));
    }
    EXPECT_EQ(ReadFile("2.txt"), kWorkedExample);
}

// The folder is empty, so all three rows are nan: progress counts rows written and not run files
// found. The total is the length of the range, and -1 to 1 makes 3 with zero included.
TEST(TDataStore, ReportsProgressAfterEachRow) {
    TempFolder folder;
    GatheringStore store;
    std::vector<std::int64_t> done;
    store.SetProgressHandler([&](std::int64_t rows, std::int64_t all) {
        EXPECT_EQ(all, 3);
        done.push_back(rows);
    });
    store.Tabulate(-1, 1, "report.txt");
    EXPECT_EQ(done, (std::vector<std::int64_t>{1, 2, 3}));
}

// Each way of naming run file 90.txt (or a link to it) as the report; the range is 89 to 91.
struct RunFilePathCase {
    const char* name;
    // Called once in the test, after 90.txt and other.txt are written, so it may link to them or
    // rename them. It returns the path to pass as the report's; the folder is handed in for the
    // case that needs an absolute path.
    std::function<std::string(const fs::path& folder)> makeOutput;
    const char* skipped = nullptr; // why the case cannot run on this system; null where it can
};

class OutputNamesRunFile : public testing::TestWithParam<RunFilePathCase> {};

// Compares no names itself: the cases show that a run file has to be recognised by what the path
// leads to. 91.txt does not exist but belongs to the range, so a report written there would be
// read as run file 91 on its turn, and it is refused as well.
TEST_P(OutputNamesRunFile, RefusesAndTouchesNothing) {
    if (GetParam().skipped)
        GTEST_SKIP() << GetParam().skipped;
    TempFolder folder;
    WriteFile("90.txt", kWorkedExample);
    WriteFile("other.txt", "unchanged");
    const std::string output = GetParam().makeOutput(folder.Path());
    // Leave to replace any file reads no more of a run file's for it.
    for (const bool replaceAny : {false, true}) {
        GatheringStore store;
        store.SetReplaceAny(replaceAny);
        // The first refusal must leave everything in place, or the second round, with leave to
        // replace any file, would not start from the same files.
        EXPECT_FALSE(store.Tabulate(89, 91, output.c_str())) << replaceAny;
        EXPECT_EQ(store.LastFailure(), TDataStore::Failure::OutputIsRunFile) << replaceAny;
        EXPECT_EQ(ReadFile("90.txt"), kWorkedExample);
        EXPECT_EQ(ReadFile("other.txt"), "unchanged");
        // For the absent run file and the dangling link, merely opening the path for writing would
        // create 91.txt. Its absence shows that the refusal leaves no new file behind.
        EXPECT_FALSE(fs::exists("91.txt"));
        ASSERT_EQ(store.Problems().size(), 1u);
        EXPECT_EQ(store.Problems()[0].file, output);
    }
}

// The links are made in both directions. In most link cases the output is a link to a run file; in
// AsTheTargetOfARunFileLink the run file is the link and the output is the file it points to, so
// following only the output's links would not find the clash. A hard link has no target to follow
// and can be told only by the file's identity.
INSTANTIATE_TEST_SUITE_P(
    TDataStore, OutputNamesRunFile,
    testing::Values(RunFilePathCase{"ByName", [](const fs::path&) { return "90.txt"; }},
                    RunFilePathCase{"WithDotSlash", [](const fs::path&) { return "./90.txt"; }},
                    RunFilePathCase{"ThroughItsFolder",
                                    [](const fs::path&) {
                                        fs::create_directory("sub");
                                        return "sub/../90.txt";
                                    }},
                    RunFilePathCase{
                        "ByAbsolutePath",
                        [](const fs::path& folder) { return (folder / "90.txt").string(); }},
                    RunFilePathCase{"AMissingRunFile", [](const fs::path&) { return "91.txt"; }},
                    RunFilePathCase{"ThroughASymbolicLink",
                                    [](const fs::path&) {
                                        fs::create_symlink("90.txt", "link.txt");
                                        return "link.txt";
                                    },
                                    NotOnWindows(kNoSymbolicLinks)},
                    RunFilePathCase{"ThroughADanglingLink",
                                    [](const fs::path&) {
                                        fs::create_symlink("91.txt", "link.txt");
                                        return "link.txt";
                                    },
                                    NotOnWindows(kNoSymbolicLinks)},
                    RunFilePathCase{"AsAHardLink",
                                    [](const fs::path&) {
                                        fs::create_hard_link("90.txt", "hard.txt");
                                        return "hard.txt";
                                    }},
                    RunFilePathCase{"AsTheTargetOfARunFileLink",
                                    [](const fs::path&) {
                                        // The content moves to data.txt and 90.txt becomes a link
                                        // to it, so reading 90.txt later in the test still gives
                                        // the worked example, by way of the link.
                                        fs::rename("90.txt", "data.txt");
                                        fs::create_symlink("data.txt", "90.txt");
                                        return "data.txt";
                                    },
                                    NotOnWindows(kNoSymbolicLinks)}),
    [](const testing::TestParamInfo<RunFilePathCase>& paramInfo) { return paramInfo.param.name; });

TEST(TDataStore, RefusesARunFileByAbsolutePathInAFolderWithANonAsciiName) {
    TempFolder folder;
    fs::create_directory(fs::path(u8"R\u00e9sum\u00e9"));
    // Makes the new folder the current one, so that the run file is found by its short name while
    // the output is named through the folder with the accents.
    fs::current_path(fs::path(u8"R\u00e9sum\u00e9"));
    WriteFile("90.txt", kWorkedExample);
    // u8string gives UTF-8 on every system, whereas string() on Windows would convert the name to
    // the system's narrow encoding.
    const std::u8string output = (fs::current_path() / "90.txt").u8string(); // names are UTF-8
    TDataStore store;
    // The cast changes the type only: since C++20 a UTF-8 string holds char8_t, while Tabulate
    // takes const char*. The bytes stay the same, and output outlives the call.
    EXPECT_FALSE(store.Tabulate(89, 91, reinterpret_cast<const char*>(output.c_str())));
    EXPECT_EQ(store.LastFailure(), TDataStore::Failure::OutputIsRunFile);
    EXPECT_EQ(ReadFile("90.txt"), kWorkedExample);
}

// The range is 91 to 92, so 90.txt is free to be a report, and 090.txt is no run file's name in
// any range, as run files are named without leading zeros. The reports pile up in the folder from
// round to round without being read as run files.
TEST(TDataStore, AcceptsRunFileNamesOutsideTheRange) {
    TempFolder folder;
    for (const char* output : {"90.txt", "090.txt", "report.txt"})
        EXPECT_EQ(Tabulated(91, 92, output),
                  TitleBlock("91", "92") + Row("91", kAllNan) + Row("92", kAllNan))
            << output;
}

TEST(TDataStore, FailsWhenTheReportCannotBeWritten) {
    TempFolder folder;
    fs::create_directory("folder");
    // Three ways for the output not to open: no name at all, a parent folder that is not there,
    // and a folder where the file should be. The first of them also has to come back as the
    // problem's file, empty as it is.
    for (const char* output : {"", "missing/report.txt", "folder"}) {
        GatheringStore store;
        EXPECT_FALSE(store.Tabulate(1, 3, output)) << output;
        EXPECT_EQ(store.LastFailure(), TDataStore::Failure::OutputUnwritable) << output;
        ASSERT_FALSE(store.Problems().empty());
        EXPECT_EQ(store.Problems().back().file, output);
    }
    // A folder that is missing from the report's path is not made on the way.
    EXPECT_FALSE(fs::exists("missing"));
}

// A report that another run (or window) of ours is writing is held: a second run, with or
// without leave to replace any file, writes nothing to it, and says so.
TEST(TDataStore, RefusesAReportThatAnotherRunIsWriting) {
    TempFolder folder;
    // A head followed by part of a row, as a run in progress would leave it. It counts as a
    // report, so a refusal cannot come from the check of the content and has to come from the
    // hold.
    const std::string earlier = FixedReportHead(1, 9) + "               File 1";
    WriteFile("report.txt", earlier);
    for (const bool replaceAny : {false, true}) {
        // Made anew in each round and gone at its end, which lets the file go. Without that the
        // second round could not hold it, and the run after the loop would be refused.
        TOutputFile other;
        ASSERT_EQ(other.Open("report.txt"), TOutputFile::Opening::Opened);
        // Opening is not enough: the file counts as being written only once it is held, so the
        // store's run comes after this line.
        ASSERT_TRUE(other.Hold());
        GatheringStore store;
        store.SetReplaceAny(replaceAny);
        EXPECT_FALSE(store.Tabulate(1, 3, "report.txt"));
        EXPECT_EQ(store.LastFailure(), TDataStore::Failure::OutputHeld);
        ASSERT_EQ(store.Problems().size(), 1u);
        EXPECT_EQ(ProblemText(store.Problems()[0]),
                  "report.txt is being written by another program; nothing was written");
        EXPECT_EQ(ReadFile("report.txt"), earlier);
    }
    // Let go, it is written.
    EXPECT_EQ(Tabulated(1, 1), TitleBlock("1", "1") + Row("1", kAllNan));
}

#ifdef _WIN32
// Names by which Windows reaches a run file that are not its own: its short (8.3) name and its
// data stream's. Each is caught on the file opened, by the name that the file system gives it.
TEST(TDataStore, RefusesARunFileByAnotherWindowsName) {
    TempFolder folder;
    // Nine characters before the dot are more than a short name's eight, so the file system has a
    // reason to give it a short name. The number still fits in an int and so can be a run's index.
    WriteFile("123456789.txt", kWorkedExample);
    WriteFile("3.txt", kWorkedExample);
    std::wstring shortName(MAX_PATH, L'\0');
    // The call returns the length without the closing NUL, or 0 when it fails, so the buffer is
    // cut to the name or to nothing. MAX_PATH leaves far more room than this name needs.
    shortName.resize(GetShortPathNameW(L"123456789.txt", shortName.data(), MAX_PATH));
    std::vector<std::pair<std::string, int>> outputs = {{"3.txt::$DATA", 3}, {"3.TXT::$DATA", 3}};
    // Where the file system makes no short names, the call fails or gives the long name back, and
    // then there is no second name to try. The check after the loop says so.
    if (!shortName.empty() && shortName != L"123456789.txt")
        outputs.emplace_back(Utf8Of(fs::path(shortName)), 123456789);
    for (const auto& [output, index] : outputs) {
        GatheringStore store;
        // The range takes in one index on either side, so the output is one of several run files
        // and not the only one.
        EXPECT_FALSE(store.Tabulate(index - 1, index + 1, output.c_str())) << output;
        EXPECT_EQ(store.LastFailure(), TDataStore::Failure::OutputIsRunFile) << output;
        EXPECT_EQ(ReadFile("3.txt"), kWorkedExample) << output;
        EXPECT_EQ(ReadFile("123456789.txt"), kWorkedExample) << output;
    }
    EXPECT_GT(outputs.size(), 2u) << "this file system gave no short name";
}
#endif

// A write that fails part way leaves the rows before it, each whole, and says which they are.
TEST(TDataStore, CutsAFailedReportBackToItsLastWholeRow) {
    if (NotOnWindows(kNoFileSizeLimit))
        GTEST_SKIP() << kNoFileSizeLimit;
#ifndef _WIN32
    TempFolder folder;
    WriteFile("2.txt", kWorkedExample);
    const std::string whole = TitleBlock("1", "5") + Row("1", kAllNan) + Row("2", kWorkedNumbers);
    // Row 3 would have 341 characters. With 100 to spare it is begun and has to be cut off again;
    // with none to spare it fails at its first character. Both must leave the head and two rows,
    // which is what whole holds.
    for (const std::size_t limit : {whole.size() + 100, whole.size()}) {
        GatheringStore store;
        {
            // The limit lasts for the inner block only, so that the checks after it, and whatever
            // they print, run without it.
            FileSizeLimit full(limit);
            EXPECT_FALSE(store.Tabulate(1, 5, "report.txt"));
        }
        EXPECT_EQ(store.LastFailure(), TDataStore::Failure::OutputCut);
        EXPECT_EQ(store.RowsWritten(), 2);
        EXPECT_EQ(ProblemText(store.LastFailureProblem()),
                  "report.txt holds rows 1 to 2 of 1 to 5; file too large");
        EXPECT_EQ(ReadFile("report.txt"), whole) << limit;
    }

    GatheringStore store;
    {
        // Ten characters do not even hold the title. A broken head would be of no use to a reader,
        // and a later run would refuse it as no report, so the file is left empty and can be
        // replaced.
        FileSizeLimit full(10);
        EXPECT_FALSE(store.Tabulate(1, 5, "report.txt"));
    }
    EXPECT_EQ(ProblemText(store.LastFailureProblem()),
              "report.txt holds no rows of 1 to 5; file too large");
    EXPECT_EQ(ReadFile("report.txt"), "");
#endif
}

// The arguments are the range, the count of rows written and, if wanted, a word other than "rows".
// The last row is start + count - 1: from 1 with 194 rows it is 194, and from -5 with one row it
// is -5 again. In the last case start + count is already past the greatest int, so the sum has to
// be made in a wider type.
TEST(TDataStore, NamesTheRowsHeld) {
    EXPECT_EQ(TDataStore::RowsHeld(1, 1000, 194), "rows 1 to 194 of 1 to 1000");
    EXPECT_EQ(TDataStore::RowsHeld(-5, 5, 1, "runs"), "runs -5 to -5 of -5 to 5");
    EXPECT_EQ(TDataStore::RowsHeld(1, 1000, 0), "no rows of 1 to 1000");
    EXPECT_EQ(TDataStore::RowsHeld(INT_MAX - 1, INT_MAX, 2),
              "rows 2147483646 to 2147483647 of 2147483646 to 2147483647");
}

// The cells of the run files of the format tests: 1 read whole (the worked example), 2 missing,
// and 3 with a decimal comma where peak line 2's second number should be.
const std::vector<std::string> kWorkedCells = {
    "2.5", "123.456789", "10",         "1.2345e-05", "-0.5", "1500000", "0.1", "42",
    "7",   "1e-04",      "33.3333333", "0.75",       "8",    "9",       "1",   "2.5"};
// Compared by address in Expected, where it marks a run file that is absent. A row pointing to
// another vector of sixteen empty strings would be written in the long form as eight rows and not
// as one.
const std::vector<std::string> kNoCells(16, "");
// The number that could not be read is an empty cell here, where the fixed-width report has nan.
// The area beside it, 2, is kept.
const std::vector<std::string> kBadTokenCells = {"1", "1", "",  "2", "3", "3", "4", "4",
                                                 "5", "5", "6", "6", "7", "7", "8", "8"};
const std::string kBadTokenRunFile =
    "h\n1 1 1\n2 2,5 2\n3 3 3\n4 4 4\n5 5 5\n6 6 6\n7 7 7\n8 8 8\n";

// A run file's row: its number, its cells, and its problems as velmora prints them ("" for one
// read whole).
struct TableRow {
    int run;
    // A pointer and not a copy, because Expected asks which vector it is as well as what it holds.
    // The vectors are constants of the file and outlive each row.
    const std::vector<std::string>* cells;
    std::string problems;
};

// The problems of run file 3 of the format tests, which hold a comma and double quotes.
const std::string kBadTokenProblem =
    "3.txt:3: peak line 2: \"2,5\" is not a number (a decimal comma? numbers need a full stop)";

// The Problem cell of a row, as a CSV reader reads it back to problems, or TSV holds it.
std::string ProblemCell(ReportFormat format, const std::string& problems) {
    // TSV has no quoting, so the text goes in as it is. In CSV a cell without commas or quotes
    // needs none either; the problems given here hold no line ends, so those are not looked for.
    if (format == ReportFormat::Tsv || problems.find_first_of(",\"") == std::string::npos)
        return problems;
    std::string quoted = "\"";
    // A quote inside a quoted cell is written twice: say "2,5" becomes "say ""2,5""", with one
    // more quote at each end.
    for (const char c : problems)
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    return quoted + "\"";
}

// A report of the table formats, written as the test expects it: the header row, then the rows,
// each ending with its Problem cell; in the long form a missing run file has one row.
std::string Expected(ReportFormat format, const std::vector<TableRow>& rows) {
    // CSV and the long form end their lines with CR LF on every system, while TSV follows the
    // system as the fixed-width report does.
    const std::string end = format == ReportFormat::Tsv ? Native("\n") : "\r\n";
    const char separator = format == ReportFormat::Tsv ? '\t' : ',';
    std::string text = "Run";
    if (format == ReportFormat::Long)
        text += ",Peak,Retention time,Area";
    else
        for (int peak = 1; peak <= 8; ++peak)
            text += separator + ("Peak " + std::to_string(peak) + " retention time") + separator +
                    "Peak " + std::to_string(peak) + " area";
    // The word is made a std::string first: a char added to a string literal would move the
    // pointer by the char's value and not join the two.
    text += separator + std::string("Problem") + end;
    for (const TableRow& row : rows) {
        const std::vector<std::string>& cells = *row.cells;
        const std::string problem = separator + ProblemCell(format, row.problems) + end;
        // A run file that is absent has no peaks to list, so it gets one row with peak, time and
        // area empty: "2,,," and then its problem. One that was read in part still gets all eight
        // rows.
        if (format == ReportFormat::Long && row.cells == &kNoCells) {
            text += std::to_string(row.run) + ",,," + problem;
            continue;
        }
        if (format == ReportFormat::Long) {
            // The cells lie in pairs, time before area: peak 1 takes cells 0 and 1, and peak 8
            // takes cells 14 and 15. Each of the eight rows repeats the run and the problems, so a
            // row can be read without the others.
            for (std::size_t peak = 0; peak < 8; ++peak)
                text += std::to_string(row.run) + "," + std::to_string(peak + 1) + "," +
                        cells[2 * peak] + "," + cells[2 * peak + 1] + problem;
            continue;
        }
        text += std::to_string(row.run);
        for (const std::string& cell : cells)
            text += separator + cell;
        text += problem;
    }
    return text;
}

struct FormatCase {
    const char* name;
    ReportFormat format;
    const char* path; // a report's name that picks the format
};

class TableFormat : public testing::TestWithParam<FormatCase> {};

// Each table format, for a run file read whole, one missing, one with a bad token, and a run
// stopped after its first row; chosen by name and by SetFormat alike.
TEST_P(TableFormat, WritesEachCaseAsExpected) {
    TempFolder folder;
    WriteFile("1.txt", kWorkedExample);
    WriteFile("3.txt", kBadTokenRunFile);
    const ReportFormat format = GetParam().format;
    const std::string path = GetParam().path;
    // The three kinds of run file, first as reports of one row each and then together as the
    // report of 1 to 3.
    const std::vector<TableRow> single = {
        {1, &kWorkedCells, ""},
        {2, &kNoCells, "2.txt: cannot be opened: " + NoSuchFile()},
        {3, &kBadTokenCells, kBadTokenProblem}};
    // The long form is asked for by SetFormat alone; the others by name too.
    const bool byName = ReportFormatOfPath(path) == format;
    for (const TableRow& row : single) {
        if (byName) {
            EXPECT_EQ(Tabulated(row.run, row.run, path.c_str()), Expected(format, {row}))
                << row.run;
        }
        TDataStore chosen;
        chosen.SetFormat(format);
        // chosen.txt would be a fixed-width report by its name, so SetFormat is seen to win over
        // it. From the second round on the file holds a table report already, and is replaced
        // because its first line is known.
        EXPECT_TRUE(chosen.Tabulate(row.run, row.run, "chosen.txt"));
        EXPECT_EQ(ReadFile("chosen.txt"), Expected(format, {row})) << row.run;
    }
    TDataStore whole;
    whole.SetFormat(format);
    EXPECT_TRUE(whole.Tabulate(1, 3, "whole.txt"));
    EXPECT_EQ(ReadFile("whole.txt"), Expected(format, single));
    TDataStore store;
    store.SetFormat(format);
    // The stop is asked for from inside the run, once the first row is out. That row stays whole
    // with its problem cell, no second row follows, and the result is Stopped, although nothing
    // went wrong with the output.
    store.SetProgressHandler([&](std::int64_t rows, std::int64_t) {
        if (rows == 1)
            store.Stop();
    });
    EXPECT_FALSE(store.Tabulate(1, 3, path.c_str()));
    EXPECT_EQ(store.LastFailure(), TDataStore::Failure::Stopped);
    EXPECT_EQ(ReadFile(path), Expected(format, {{1, &kWorkedCells, ""}}));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, TableFormat,
    testing::Values(FormatCase{"Csv", ReportFormat::Csv, "report.csv"},
                    FormatCase{"CsvInCapitals", ReportFormat::Csv, "REPORT.CSV"},
                    FormatCase{"Tsv", ReportFormat::Tsv, "report.Tsv"},
                    FormatCase{"Long", ReportFormat::Long, "report.txt"}),
    [](const testing::TestParamInfo<FormatCase>& paramInfo) { return paramInfo.param.name; });

// Only the last ending counts, in any mix of letter case: report.csv.txt is fixed-width. ".csv" is
// taken as CSV, although std::filesystem would call it a name without an extension; a bare "csv"
// has no dot and is not.
TEST(TDataStore, PicksTheFormatByTheReportsName) {
    for (const char* name : {"report.csv", "a/b.CSV", ".csv", "x.CsV"})
        EXPECT_EQ(ReportFormatOfPath(name), ReportFormat::Csv) << name;
    for (const char* name : {"report.tsv", "R.TSV"})
        EXPECT_EQ(ReportFormatOfPath(name), ReportFormat::Tsv) << name;
    for (const char* name : {"report.txt", "report.csv.txt", "csv", "-", "", "report.csvx"})
        EXPECT_EQ(ReportFormatOfPath(name), ReportFormat::Fixed) << name;
    // The long form is asked for by name only: --format long.
    EXPECT_EQ(ReportFormatNamed("long"), ReportFormat::Long);
    // Unlike the ending of a path, the name of a format has to be in lower case.
    EXPECT_EQ(ReportFormatNamed("CSV"), std::nullopt);
}

// The Problem cell of a row of a run file without numbers, whatever its problems hold.
struct ProblemCellCase {
    const char* name;
    ReportFormat format;
    // Changes the number of rows in the long form: one when true, a row for each peak when false.
    bool missing;
    std::string problems;
    std::string row; // after the index and the empty number cells
};

class ProblemColumn : public testing::TestWithParam<ProblemCellCase> {};

TEST_P(ProblemColumn, EndsTheRowSafely) {
    const ProblemCellCase& c = GetParam();
    const NumberTexts none;
    // The string starts with something in it, so the test fails if ReportRow adds to what it is
    // given instead of replacing it. A caller can therefore use one string for row after row.
    std::string row = "left over";
    ReportRow(c.format, {5, none, c.problems, c.missing}, row);
    // The part between index and problem when no number was read. In CSV and TSV each of the 16
    // empty cells is only its separator; in the long form an absent run file has three separators,
    // and any other would begin with peak 1.
    const std::string cells = c.format == ReportFormat::Long
                                  ? (c.missing ? ",,," : ",1,,")
                                  : std::string(16, c.format == ReportFormat::Tsv ? '\t' : ',');
    // The 1 is the length of the index "5"; a case with a longer index would need another offset.
    // What follows the empty cells must be the problem cell and the line end, exactly.
    EXPECT_EQ(row.substr(0, 1 + cells.size()), "5" + cells);
    EXPECT_EQ(row.substr(1 + cells.size()), c.row);
}

// In CSV a comma, a quote or a line end makes the cell quoted, and line ends are kept inside it.
// In TSV each tab, CR and LF becomes one blank, so "a\tb\r\nc\n" turns into "a b  c " and the row
// stays on one line. A run file read whole still has its separator, so each row has the same
// number of cells. The TSV row ends in a plain newline, since CR LF comes only when a file is
// written.
INSTANTIATE_TEST_SUITE_P(
    Cells, ProblemColumn,
    testing::Values(
        ProblemCellCase{"CsvReadWhole", ReportFormat::Csv, false, "", ",\r\n"},
        ProblemCellCase{"CsvPlain", ReportFormat::Csv, false, "5.txt: ends before peak line 3",
                        ",5.txt: ends before peak line 3\r\n"},
        ProblemCellCase{"CsvComma", ReportFormat::Csv, false, "a, b", ",\"a, b\"\r\n"},
        ProblemCellCase{"CsvQuotes", ReportFormat::Csv, false, "say \"2,5\"",
                        ",\"say \"\"2,5\"\"\"\r\n"},
        ProblemCellCase{"CsvLineEnds", ReportFormat::Csv, false, "a\r\nb\nc", ",\"a\r\nb\nc\"\r\n"},
        ProblemCellCase{"TsvTabsAndLineEnds", ReportFormat::Tsv, false, "a\tb\r\nc\n",
                        "\ta b  c \n"},
        ProblemCellCase{"TsvQuotesAsTheyStand", ReportFormat::Tsv, false, "say \"2,5\"",
                        "\tsay \"2,5\"\n"},
        ProblemCellCase{"LongMissingHasOneRow", ReportFormat::Long, true, "5.txt: cannot be opened",
                        ",5.txt: cannot be opened\r\n"}),
    [](const testing::TestParamInfo<ProblemCellCase>& tested) { return tested.param.name; });

// The long form's rows of a run file that is not missing each carry its problems, and several
// problems of one run file are joined with "; " in the order they were found.
TEST(TDataStore, JoinsTheProblemsOfARunFileInItsRows) {
    TempFolder folder;
    WriteFile("5.txt", "h\n1 x 1\n2 2 y\n3 3 3\n");
    // Written as it stands in the file: the messages hold quotes, so the cell is quoted and each
    // quote in it is doubled. The quotes at its two ends are added in the comparison below.
    const std::string problems =
        "5.txt:2: peak line 1: \"\"x\"\" is not a number; 5.txt:3: peak "
        "line 2: \"\"y\"\" is not a number; 5.txt: ends before peak line 4";
    TDataStore store;
    store.SetFormat(ReportFormat::Long);
    EXPECT_TRUE(store.Tabulate(5, 5, "long.txt"));
    std::istringstream rows(ReadFile("long.txt"));
    std::string row;
    // Passes over the header row.
    std::getline(rows, row);
    for (int peak = 1; peak <= 8; ++peak) {
        ASSERT_TRUE(std::getline(rows, row));
        EXPECT_TRUE(row.starts_with("5," + std::to_string(peak) + ",")) << row;
        // The "\r" is the first half of the line end: getline takes the "\n" away and leaves it.
        // Peaks 4 to 8, which the run file does not have, carry the problems too.
        EXPECT_TRUE(row.ends_with(",\"" + problems + "\"\r")) << row;
    }
    // Nothing may follow the eighth row, so the three problems have not made rows of their own.
    EXPECT_FALSE(std::getline(rows, row));
}

// The cells of one CSV line, as RFC 4180 reads them.
std::vector<std::string> CsvCells(const std::string& line) {
    // Starts with one empty cell, so back() is there from the first character on, and an empty
    // line is one empty cell.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A doubled quote within quotes stands for one quote, and ++i steps over the second. This
        // has to be tested before the single quote, which would otherwise end the quoted part. The
        // cell "a, ""b""" comes back as a, "b" with its comma kept. A line end inside a cell is
        // not handled here: the caller splits the lines first.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            cells.back() += line[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

// Every number of a CSV report reads back as the very double its run file gave.
TEST(TDataStore, CsvNumbersReadBackAsTheRunFilesOwn) {
    TempFolder folder;
    // A fixed seed, so that a failure comes back with the same numbers when the test is run again.
    std::mt19937_64 random(20261221);
    std::map<int, std::vector<double>> written;
    for (int run = 1; run <= 40; ++run) {
        std::string file = "header\n";
        for (int peak = 1; peak <= 8; ++peak) {
            file += std::to_string(peak);
            for (int number = 0; number < 2; ++number) {
                // Shifting 64 random bits by 11 leaves 53, which is just what a double holds
                // exactly. The power of two is from -60 to 19, so the numbers run from tiny
                // fractions up to near 2^72, of either sign.
                const double value = std::ldexp(static_cast<double>(random() >> 11),
                                                static_cast<int>(random() % 80) - 60) *
                                     (random() % 2 ? 1 : -1);
                char text[40];
                // Seventeen significant digits are enough for any double to be read back
                // unchanged.
                std::snprintf(text, sizeof text, "%.17g", value);
                file += std::string(" ") + text;
                // Keeps what the text reads as, not the value it was made from, since the text is
                // all that the run file gives.
                written[run].push_back(std::strtod(text, nullptr));
            }
            file += "\n";
        }
        WriteFile(std::to_string(run) + ".txt", file);
    }
    GatheringStore store;
    ASSERT_TRUE(store.Tabulate(1, 40, "report.csv"));
    std::istringstream report(ReadFile("report.csv"));
    std::string line;
    std::getline(report, line);
    int rows = 0;
    while (std::getline(report, line)) {
        ASSERT_EQ(line.back(), '\r');
        line.pop_back();
        const std::vector<std::string> cells = CsvCells(line);
        // The run, 16 numbers and the problem make 18 cells. The ASSERT comes before the cells are
        // used as an index into written, which has 16 numbers for a run.
        ASSERT_EQ(cells.size(), 18u) << line;
        EXPECT_EQ(cells.back(), "") << line;
        const int run = std::stoi(cells[0]);
        // Leaves out the first cell, the run, and the last, the problem. Cell 1 is therefore
        // number 0 of the run, and cell 16 is number 15.
        for (std::size_t i = 1; i + 1 < cells.size(); ++i)
            EXPECT_EQ(std::strtod(cells[i].c_str(), nullptr), written[run][i - 1])
                << "run " << run << ", cell " << cells[i];
        ++rows;
    }
    // Without this count a report of the header alone would pass, as the loop would have nothing
    // to compare.
    EXPECT_EQ(rows, 40);
}

class SavedRunFile : public testing::TestWithParam<SpreadsheetCase> {};

// The same peaks stand in 7.txt with blanks between them and in 8.txt as a spreadsheet would save
// them, with the separator, quotes and decimal mark of the case. Both rows must hold the same
// numbers, so reading one kind right at the cost of the other fails.
TEST_P(SavedRunFile, GivesTheReportOfItsBlankSeparatedTwin) {
    TempFolder folder;
    const SpreadsheetCase& saved = GetParam();
    WriteFile("7.txt", kWorkedExample);
    WriteFile("8.txt",
              SpreadsheetSaved(kWorkedExample, saved.separator, saved.quoted, saved.decimalComma));
    GatheringStore store;
    ASSERT_TRUE(store.Tabulate(7, 8, "report.txt"));
    // The message is taken from the first problem only when the check fails, as GoogleTest
    // evaluates what is streamed only then; on an empty list the index is never used.
    EXPECT_TRUE(store.Problems().empty()) << store.Problems()[0].message;
    EXPECT_EQ(ReadFile("report.txt"),
              TitleBlock("7", "8") + Row("7", kWorkedNumbers) + Row("8", kWorkedNumbers));
}

INSTANTIATE_TEST_SUITE_P(Spreadsheet, SavedRunFile, testing::ValuesIn(kSpreadsheetCases),
                         [](const testing::TestParamInfo<SpreadsheetCase>& paramInfo) {
                             return paramInfo.param.name;
                         });

// A peak line that mixes commas and semicolons could be read in more than one way: none of its
// numbers is taken, and the one problem says why.
TEST(TDataStore, NamesAPeakLineThatMixesSeparators) {
    TempFolder folder;
    // In "2,2,5;3" the commas may be separators, or the second of them a decimal comma, which
    // gives 2.5 and 3. The lines around it have commas alone and are read as usual: the choice is
    // made for each line, and only peak 2 loses its numbers.
    WriteFile("5.txt", "h\n1,2.5,3\n2,2,5;3\n3,3,3\n4,4,4\n5,5,5\n6,6,6\n7,7,7\n8,8,8\n");
    GatheringStore store;
    ASSERT_TRUE(store.Tabulate(5, 5, "report.txt"));
    ASSERT_EQ(store.Problems().size(), 1u);
    EXPECT_EQ(ProblemText(store.Problems()[0]),
              "5.txt:3: peak line 2 has both commas and semicolons between its fields, so a "
              "comma could be a decimal comma or a separator; save the file with one kind of "
              "separator");
    EXPECT_EQ(ReadFile("report.txt"),
              TitleBlock("5", "5") + Row("5", {"2.5", "3", "nan", "nan", "3", "3", "4", "4", "5",
                                               "5", "6", "6", "7", "7", "8", "8"}));
}

// A missing run file whose name is there with leading zeros, or in another case, says so.
TEST(TDataStore, NamesARunFileThatIsThereUnderANearName) {
    TempFolder folder;
    for (const char* name : {"004.txt", "04.txt", "-02.txt", "7.txt.bak", "x5.txt", "0.txt"})
        WriteFile(name, kWorkedExample);
    // Asks for a file just written in another case. If it is found, names differing only in case
    // are one file, 3.TXT would then simply be opened as 3.txt, and there is no near name to
    // report.
    const bool caseSensitive = !fs::exists("004.TXT");
    if (caseSensitive)
        WriteFile("3.TXT", kWorkedExample);
    GatheringStore store;
    ASSERT_TRUE(store.Tabulate(-2, 7, "report.txt"));
    std::map<std::string, std::string> messages;
    // The map keeps the last message for a name, which is enough here because a run file that
    // cannot be opened has just the one.
    for (const Problem& problem : store.Problems())
        messages[problem.file] = problem.message;
    const std::string missing = "cannot be opened: " + NoSuchFile();
    // 04.txt is there as well, but one near name is given and not a list.
    EXPECT_EQ(messages["4.txt"],
              missing + "; 004.txt is there (run files are named without leading zeros)");
    EXPECT_EQ(messages["-2.txt"],
              missing + "; -02.txt is there (run files are named without leading zeros)");
    if (caseSensitive) {
        EXPECT_EQ(messages["3.txt"],
                  missing + "; 3.TXT is there (run files are named 3.txt, in lower case)");
    }
    for (const char* plain : {"-1.txt", "5.txt", "7.txt"})
        EXPECT_EQ(messages[plain], missing) << plain;
    // Uses count and not [], which would put in an empty message for a name that is not there.
    EXPECT_EQ(messages.count("0.txt"), 0u);
}

} // namespace
