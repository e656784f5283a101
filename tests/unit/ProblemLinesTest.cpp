/*
 * Checks how problems of numbered run files are condensed into lines for the user. Problems go in
 * through Add, and finished lines come out through the callback given to the constructor, a range
 * being held back until something ends it. Flush must therefore come last, or the final line would
 * be lost. The same object also counts the files concerned and sums them up against the size of
 * the whole range.
 */
#include "Corvell/ProblemLines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const char* const kMissing = "cannot be opened: No such file or directory";

// The name becomes the suffix of the test's name, so it must be unique and made of letters, digits
// or underscores.
struct LinesCase {
    const char* name;
    std::vector<Problem> problems;
    std::vector<std::string> lines;
};

class ProblemLines : public testing::TestWithParam<LinesCase> {};

// The lines handed on, in order, once the problems are flushed; none before its range ends.
TEST_P(ProblemLines, GathersConsecutiveRunFilesWithTheOneSameProblem) {
    std::vector<std::string> lines;
    TProblemLines gathered([&](const std::string& line) { lines.push_back(line); });
    for (const Problem& problem : GetParam().problems)
        gathered.Add(problem);
    // No later problem ends the last range, so Flush hands it on; with no problems at all it hands
    // on nothing.
    gathered.Flush();
    EXPECT_EQ(lines, GetParam().lines);
}

// Files join a range when their indices follow each other and their messages are equal: 11, 12 and
// 13 give one line with "(3 files)", while 1, 2 and 4 give a range and a single line. A line
// number of 0 leaves the number out of the text, and 3 gives "2.txt:3:". The last case ends at the
// largest 32-bit int, where adding one to find the next index would overflow.
INSTANTIATE_TEST_SUITE_P(
    Lines, ProblemLines,
    testing::Values(
        LinesCase{"None", {}, {}},
        LinesCase{"One", {{"4.txt", 0, kMissing}}, {std::string("4.txt: ") + kMissing}},
        LinesCase{"ARange",
                  {{"11.txt", 0, kMissing}, {"12.txt", 0, kMissing}, {"13.txt", 0, kMissing}},
                  {std::string("11.txt to 13.txt: ") + kMissing + " (3 files)"}},
        LinesCase{"AGapEndsARange",
                  {{"1.txt", 0, kMissing}, {"2.txt", 0, kMissing}, {"4.txt", 0, kMissing}},
                  {std::string("1.txt to 2.txt: ") + kMissing + " (2 files)",
                   std::string("4.txt: ") + kMissing}},
        LinesCase{"AnotherProblemEndsARange",
                  {{"1.txt", 0, kMissing},
                   {"2.txt", 0, kMissing},
                   {"3.txt", 0, "is a folder, not a run file"},
                   {"4.txt", 0, kMissing}},
                  {std::string("1.txt to 2.txt: ") + kMissing + " (2 files)",
                   "3.txt: is a folder, not a run file", std::string("4.txt: ") + kMissing}},
        // A run file with problems of its lines, or with several, keeps each on its own line.
        LinesCase{"ProblemsOfLinesStandAlone",
                  {{"1.txt", 0, kMissing},
                   {"2.txt", 3, "peak line 2: \"x\" is not a number"},
                   {"3.txt", 0, "ends before peak line 8"},
                   {"3.txt", 0, "ends before peak line 8"},
                   {"4.txt", 0, "ends before peak line 8"}},
                  {std::string("1.txt: ") + kMissing, "2.txt:3: peak line 2: \"x\" is not a number",
                   "3.txt: ends before peak line 8", "3.txt: ends before peak line 8",
                   "4.txt: ends before peak line 8"}},
        LinesCase{"NegativeIndices",
                  {{"-2.txt", 0, kMissing}, {"-1.txt", 0, kMissing}, {"0.txt", 0, kMissing}},
                  {std::string("-2.txt to 0.txt: ") + kMissing + " (3 files)"}},
        LinesCase{"TheWholeIntegerRangesEnd",
                  {{"2147483646.txt", 0, kMissing}, {"2147483647.txt", 0, kMissing}},
                  {std::string("2147483646.txt to 2147483647.txt: ") + kMissing + " (2 files)"}}),
    [](const testing::TestParamInfo<LinesCase>& paramInfo) { return paramInfo.param.name; });

// The callback discards its lines, as only the counts matter here.
TEST(ProblemLines, CountsTheRunFilesAndSumsThemUp) {
    TProblemLines lines([](const std::string&) {});
    // Without a problem the summary is empty, whatever the range.
    EXPECT_EQ(lines.Summary(1, 5), "");
    for (const char* file : {"1.txt", "2.txt", "2.txt", "5.txt"})
        lines.Add({file, 0, kMissing});
    // Two problems of 2.txt count as one file, so four problems give three files.
    EXPECT_EQ(lines.Files(), 3);
    EXPECT_EQ(lines.Summary(1, 5), "3 of 5 run files were missing or incomplete");
    // The full int range holds 4294967296 indices, more than 32 bits can count, so its size needs
    // a wider type. The lowest int is written as a subtraction because 2147483648 alone does not
    // fit an int.
    EXPECT_EQ(lines.Summary(-2147483647 - 1, 2147483647),
              "3 of 4294967296 run files were missing or incomplete");
}

} // namespace
