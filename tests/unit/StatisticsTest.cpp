/*
 * Checks the figures kept for a series of runs, the limits drawn from them and the summary files
 * that carry both. Values go run by run into TSeriesStatistics, and what Figures gives is held
 * against a reference worked out separately in integers or long double. The later tests write
 * whole summaries through TSummary, compare them as text, and read them back with ReadLimitsFile
 * as the limits of another range. Each test that touches files opens a TempFolder first, because
 * every file is named relative to the current folder.
 */
#include "Corvell/Statistics.h"
#include "Corvell/Limits.h"
#include "Corvell/LimitsFile.h"
#include "Corvell/Summary.h"
#include "Corvell/SummaryFormat.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Stands for a run without the value: Add counts it as missing and leaves it out of n, the mean
// and the SD.
const double kNan = std::numeric_limits<double>::quiet_NaN();

// A range of one series whose values are integers scaled down by 2^shift, so that the test
// works out its figures in exact integer arithmetic; a missing run is NaN.
struct ExactCase {
    const char* name;
    std::vector<std::int64_t> scaled; // the values × 2^shift
    int shift;
    // Positions count every run, present or missing. With 5, 9, 1, 9, 1 from run 20 and positions
    // 0, 3 and 4 missing, 5 falls to run 21, the first 9 to run 22 and the first 1 to run 25,
    // hence a minRun of 25 and a maxRun of 22.
    std::vector<std::size_t> missingAt; // positions of runs that lack the value
    std::int64_t firstRun;
    std::int64_t minRun;
    std::int64_t maxRun;
};

// GoogleTest finds this by the type's namespace and prints the case's name in a failure. It has to
// stay in the same namespace as ExactCase to be found.
void PrintTo(const ExactCase& exact, std::ostream* out) {
    *out << exact.name;
}

class ExactFigures : public testing::TestWithParam<ExactCase> {};

// Feeds the case through Add and works the same figures out again from the integers, so that
// rounding enters the reference only at the final division, root and conversion to double.
TEST_P(ExactFigures, MatchExactArithmetic) {
    const ExactCase& exact = GetParam();
    TSeriesStatistics statistics;
    std::int64_t run = exact.firstRun;
    std::size_t next = 0;
    const std::size_t runs = exact.scaled.size() + exact.missingAt.size();
    for (std::size_t position = 0; position < runs; ++position, ++run) {
        const bool missing = std::find(exact.missingAt.begin(), exact.missingAt.end(), position) !=
                             exact.missingAt.end();
        // next moves on only when the run has its value, as the conditional evaluates one branch
        // alone. That keeps scaled in step with the runs although positions are skipped.
        statistics.Add(run,
                       missing ? kNan : std::ldexp(double(exact.scaled[next++]), -exact.shift));
    }
    const SeriesFigures figures = statistics.Figures();

    // Sums of the deviations from the first value, exact in 64 bits for every case here.
    const auto n = static_cast<std::int64_t>(exact.scaled.size());
    // Deviations from the first value stay small where the values do not: around 2^50 a square of
    // the value itself would need about 100 bits, while the deviations 0, 1, 2, 3, 5 and 8 have
    // squares that sum to 103.
    const std::int64_t origin = exact.scaled.front();
    std::int64_t sum = 0;
    std::int64_t squares = 0;
    for (const std::int64_t x : exact.scaled) {
        sum += x - origin;
        squares += (x - origin) * (x - origin);
    }
    EXPECT_EQ(figures.n, static_cast<std::int64_t>(n));
    EXPECT_EQ(figures.missing, static_cast<std::int64_t>(exact.missingAt.size()));
    const long double mean =
        std::ldexp(static_cast<long double>(origin) +
                       static_cast<long double>(sum) / static_cast<long double>(n),
                   -exact.shift);
    // The tolerance is relative, less than two steps of a double. For a mean of 0 it shrinks to 0,
    // so -3 and 3 have to give exactly 0.
    EXPECT_NEAR(figures.mean, static_cast<double>(mean), std::fabs(double(mean)) * 4e-16);
    EXPECT_EQ(figures.minRun, exact.minRun);
    EXPECT_EQ(figures.maxRun, exact.maxRun);
    // The SD divides by n - 1, so a single value has none, and without an SD there is no RSD
    // either. The test must stop here, before its own division by n * (n - 1).
    if (n < 2) {
        EXPECT_FALSE(figures.sd);
        EXPECT_FALSE(figures.rsd);
        return;
    }
    // The variance n Σd² − (Σd)² over n (n − 1), exact up to the final division.
    const std::int64_t spread = n * squares - sum * sum;
    const long double sd = std::ldexp(
        std::sqrt(static_cast<long double>(spread) / static_cast<long double>(n * (n - 1))),
        -exact.shift);
    ASSERT_TRUE(figures.sd);
    // When all values are equal the expected SD is 0 and the relative part of the tolerance
    // vanishes; the tiny constant is then all that is left of it.
    EXPECT_NEAR(*figures.sd, static_cast<double>(sd), double(sd) * 1e-12 + 1e-300);
    // This is the sum of the scaled values in integers, so a mean of zero is recognised without
    // rounding: -3 * 2 + 6 = 0. The RSD divides by the mean and must then be absent, although the
    // SD is there.
    if (origin * n + sum == 0) {
        EXPECT_FALSE(figures.rsd);
    } else {
        ASSERT_TRUE(figures.rsd);
        const long double rsd = sd / std::fabs(mean) * 100;
        EXPECT_NEAR(*figures.rsd, static_cast<double>(rsd), double(rsd) * 1e-12);
    }
}

// Large enough to make a naive sum of squares lose the spread, yet small enough that each value
// near it is exact in a double's 53 bits and that n times it fits in 64 bits.
constexpr std::int64_t kLarge = std::int64_t{1} << 50; // 2^30 at a shift of 20

// Equal values are settled by order: 2, 1, 1, 3, 3 from run -2 have their minimum at run -1 and
// their maximum at run 1, the first of each. A new case must keep n * squares and sum * sum within
// 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Ranges, ExactFigures,
    testing::Values(ExactCase{"ThreeRuns", {1, 2, 3}, 0, {}, 1, 1, 3},
                    ExactCase{"QuarterSteps", {401, 403, 410, 398}, 2, {}, 7, 10, 9},
                    ExactCase{"MissingRunsCountApart", {5, 9, 1, 9, 1}, 0, {0, 3, 4}, 20, 25, 22},
                    ExactCase{"TiesGoToTheFirstRun", {2, 1, 1, 3, 3}, 0, {}, -2, -1, 1},
                    ExactCase{"NegativeMean", {-7, -9, -8, -6}, 0, {}, 0, 1, 3},
                    ExactCase{"MeanOfZeroHasNoRsd", {-3, 3}, 0, {}, 0, 0, 1},
                    ExactCase{"AllTheSame", {5, 5, 5}, 0, {}, 0, 0, 0},
                    ExactCase{"ASingleRun", {42}, 0, {1, 2}, 100, 100, 100},
                    ExactCase{"TinySpreadAroundALargeMean",
                              {kLarge, kLarge + 1, kLarge + 2, kLarge + 3, kLarge + 5, kLarge + 8},
                              20,
                              {},
                              1,
                              1,
                              6},
                    ExactCase{"AMillionthApartAtAMillion",
                              {kLarge + 3, kLarge - 1, kLarge + 2, kLarge, kLarge + 1},
                              30,
                              {2},
                              1,
                              2,
                              1}),
    [](const testing::TestParamInfo<ExactCase>& tested) { return std::string(tested.param.name); });

// Values near the ends of the doubles' range, whose squares (or differences) a naive sum loses.
struct ExtremeCase {
    const char* name;
    std::vector<double> values;
};

void PrintTo(const ExtremeCase& extreme, std::ostream* out) {
    *out << extreme.name;
}

class ExtremeFigures : public testing::TestWithParam<ExtremeCase> {};

// The reference needs a long double with a wider exponent range than a double: the deviations near
// 1e300 have squares near 1e600, far past the largest double, and those near 1e-300 have squares
// near 1e-600, far below the smallest.
TEST_P(ExtremeFigures, StayFiniteAndRight) {
    TSeriesStatistics statistics;
    long double sum = 0;
    for (std::size_t i = 0; i < GetParam().values.size(); ++i) {
        statistics.Add(static_cast<std::int64_t>(i), GetParam().values[i]);
        sum += GetParam().values[i];
    }
    const long double n = static_cast<long double>(GetParam().values.size());
    const long double mean = sum / n;
    long double squares = 0;
    for (const double x : GetParam().values)
        squares += (x - mean) * (x - mean);
    const long double sd = std::sqrt(squares / (n - 1));
    const SeriesFigures figures = statistics.Figures();
    // Two cases leave a tolerance of 0 here. In SmallAfterLarge the 1e-300 is lost beside 1e300 in
    // the reference sum, so the mean must be exactly 0. In Subnormal the values are 1, 2 and 4 of
    // the smallest steps, and their mean of 7/3 must round to 2.
    EXPECT_NEAR(figures.mean, double(mean), std::fabs(double(mean)) * 1e-15);
    ASSERT_TRUE(figures.sd);
    EXPECT_TRUE(std::isfinite(*figures.sd));
    EXPECT_NEAR(*figures.sd, double(sd), double(sd) * 1e-13);
    // The values of each case differ, so an SD of 0 would mean that their squared deviations had
    // underflowed.
    EXPECT_GT(*figures.sd, 0);
}

// Between 1e308 and -1e308 the difference itself, 2e308, is past the largest double, and in
// LargestDoubles the plain sum is. These cases therefore fail a method that only guards its
// squares.
INSTANTIATE_TEST_SUITE_P(Numbers, ExtremeFigures,
                         testing::Values(ExtremeCase{"NearOneE300", {1e300, 3e300, 5e300, 2e300}},
                                         ExtremeCase{"OppositeEndsOfTheRange",
                                                     {1e308, -1e308, 1.5e308}},
                                         ExtremeCase{"LargestDoubles",
                                                     {std::numeric_limits<double>::max(),
                                                      std::numeric_limits<double>::max() / 2}},
                                         ExtremeCase{"NearTheSmallest", {1e-300, 2e-300, 4e-300}},
                                         ExtremeCase{"Subnormal", {5e-324, 1e-323, 2e-323}},
                                         ExtremeCase{"SmallAfterLarge", {1e300, 1e-300, -1e300}}),
                         [](const testing::TestParamInfo<ExtremeCase>& tested) {
                             return std::string(tested.param.name);
                         });

// Figures can be asked for before the first Add and again between Adds. A run without the value
// raises missing but not n, and figures without values yield limits that are not known.
TEST(Statistics, NoRunsGiveNoFigures) {
    TSeriesStatistics statistics;
    EXPECT_EQ(statistics.Figures().n, 0);
    statistics.Add(1, kNan);
    const SeriesFigures figures = statistics.Figures();
    EXPECT_EQ(figures.n, 0);
    EXPECT_EQ(figures.missing, 1);
    EXPECT_FALSE(figures.sd);
    EXPECT_FALSE(figures.rsd);
    EXPECT_FALSE(OwnLimits(figures).known);
}

// A limit is a mean, an SD and whether they are known. From -1.5e308 to 1.5e308 the difference of
// 3e308 overflows, yet the answer of 3 SDs is an ordinary number; likewise 2 * 1e308 overflows in
// the last check while the limit, -1e308, does not.
TEST(Limits, SdsStayRightWhereTheSpreadOverflows) {
    const SeriesLimits limits{0, 1e308, true};
    EXPECT_DOUBLE_EQ(SdsFrom(limits, 1.5e308), 1.5);
    const SeriesLimits wide{-1.5e308, 1e308, true};
    EXPECT_DOUBLE_EQ(SdsFrom(wide, 1.5e308), 3);
    // With an SD of 0 there is nothing to divide by: a value on the mean is 0 SDs away, and one
    // off it is infinitely far.
    EXPECT_EQ(SdsFrom({5, 0, true}, 5), 0);
    EXPECT_EQ(SdsFrom({5, 0, true}, 6), std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(LimitAt({1e308, 1e308, true}, -2), -1e308);
}

// Lines of a summary file, without their line ends.
std::vector<std::string> Lines(const std::string& text) {
    // Empty lines are kept, as the tests index by line and look for the blank ones between the
    // tables. "a\r\n\r\nb" gives "a", "" and "b"; a line end at the very end of the text adds no
    // further line.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        // When the last line has no line end, end is the text's size and this steps past it, which
        // ends the loop.
        start = end + 1;
    }
    return lines;
}

// The first number is peak 1's retention time. The rest are NaN, so every other series counts the
// run as missing, as the row for peak 1 area with its n of 0 shows.
PeakNumbers OnlyFirst(double value) {
    PeakNumbers numbers;
    numbers.fill(kNan);
    numbers[0] = value;
    return numbers;
}

// Writes the summary of the first series' values, from run 1 on, to name.
bool WriteSummary(const std::string& name, ReportFormat format, const std::vector<double>& values,
                  const RangeLimits* limits = nullptr) {
    // The calls keep the order Begin, SetLimits, one Add for each run in rising order, Finish.
    // Without limits the summary uses the range's own mean and SD. A NaN among the values still
    // takes up its run number.
    TSummary summary;
    if (!summary.Begin({.path = name, .format = format}, 1, static_cast<int>(values.size())))
        return false;
    if (limits)
        summary.SetLimits(*limits);
    for (std::size_t i = 0; i < values.size(); ++i)
        summary.Add(static_cast<std::int64_t>(i + 1), OnlyFirst(values[i]));
    return summary.Finish();
}

// The value-initialised start leaves the other series without known limits, so only the first is
// judged.
RangeLimits OnlyFirstLimits(double mean, double sd) {
    RangeLimits limits{};
    limits[0] = {mean, sd, true};
    return limits;
}

// Runs outside mean ± 3 SD are listed with their SDs; pairs are runs next to each other among
// those that have the value (a missing run between does not part them), beyond the same
// warning limit.
TEST(Summary, ListsRunsOutsideTheLimitsAndConsecutivePairs) {
    // With a mean of 100 and an SD of 1, pairs lie beyond 98 or 102 and single runs are listed
    // beyond 97 or 103. Run 4, at exactly 97, is not outside. Runs 8 and 9 are both far out but on
    // opposite sides, so they make no pair, while run 6 belongs to two: with run 5 and, across the
    // missing run 7, with run 8.
    TempFolder folder;
    const RangeLimits limits = OnlyFirstLimits(100, 1);
    ASSERT_TRUE(WriteSummary("s.csv", ReportFormat::Csv,
                             {100, 102.5, 102.25, 97, 97.5, 96.5, kNan, 96.75, 103.5, 102.5, 96},
                             &limits));
    const std::vector<std::string> lines = Lines(ReadFile("s.csv"));
    ASSERT_GE(lines.size(), 18u);
    // The figures are the range's own; the limits, and what is outside them, the given ones.
    EXPECT_EQ(lines[1], "1,retention time,10,1,99.45,2.9972209350218635,3.0137968175182137,96,11,"
                        "103.5,9,97,98,102,103,4");
    EXPECT_EQ(lines[2], "1,area,0,11,,,,,,,,,,,,");
    const std::vector<std::string> rest(lines.begin() + 17, lines.end());
    EXPECT_EQ(rest, (std::vector<std::string>{
                        "",
                        "Run,Peak,Number,Value,SDs from mean",
                        "6,1,retention time,96.5,-3.5",
                        "8,1,retention time,96.75,-3.25",
                        "9,1,retention time,103.5,3.5",
                        "11,1,retention time,96,-4",
                        "",
                        "First run,Second run,Peak,Number,Side,First value,Second value",
                        "2,3,1,retention time,above,102.5,102.25",
                        "4,5,1,retention time,below,97,97.5",
                        "5,6,1,retention time,below,97.5,96.5",
                        "6,8,1,retention time,below,96.5,96.75",
                        "9,10,1,retention time,above,103.5,102.5",
                    }));
}

// A range longer than the summary holds in memory: the rest of its values are spilled to a
// temporary file and read back in order, a pair across the border too; the file goes after.
TEST(Summary, ReadsBackTheValuesItSpilled) {
    TempFolder folder;
    const RangeLimits limits = OnlyFirstLimits(0, 1);
    std::vector<double> values(16390, 0.0);
    values[2] = 5;
    // Index 16383 is run 16384 and the next one run 16385, so this pair straddles the border that
    // the test assumes after 16384 values. If the number held in memory changes, the length and
    // these indexes must move with it. Both values are past 2 SDs but within 3, so they appear as
    // a pair only.
    values[16383] = 2.5;
    values[16384] = 2.25;
    values[16387] = -4;
    ASSERT_TRUE(WriteSummary("s.csv", ReportFormat::Csv, values, &limits));
    const std::vector<std::string> lines = Lines(ReadFile("s.csv"));
    const std::vector<std::string> rest(lines.begin() + 17, lines.end());
    EXPECT_EQ(rest, (std::vector<std::string>{
                        "",
                        "Run,Peak,Number,Value,SDs from mean",
                        "3,1,retention time,5,5",
                        "16388,1,retention time,-4,-4",
                        "",
                        "First run,Second run,Peak,Number,Side,First value,Second value",
                        "16384,16385,1,retention time,above,2.5,2.25",
                    }));
    // s.csv must be the one entry in the folder; a spill file left beside it would make the count
    // 2.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST(Summary, HeaderRowsNameEveryColumn) {
    TempFolder folder;
    const std::string columns = "Peak,Number,n,Missing,Mean,SD,%RSD,Min,Min run,Max,Max run,"
                                "Mean - 3 SD,Mean - 2 SD,Mean + 2 SD,Mean + 3 SD,Outside limits";
    std::string tabs = columns;
    // This works because no column name contains a comma of its own.
    std::replace(tabs.begin(), tabs.end(), ',', '\t');
    ASSERT_TRUE(WriteSummary("s.csv", ReportFormat::Csv, {1, 2}));
    ASSERT_TRUE(WriteSummary("s.tsv", ReportFormat::Tsv, {1, 2}));
    ASSERT_TRUE(WriteSummary("s.txt", ReportFormat::Fixed, {1, 2}));
    EXPECT_EQ(ReadFile("s.csv").substr(0, columns.size() + 2), columns + "\r\n");
    EXPECT_EQ(Lines(ReadFile("s.tsv"))[0], tabs);
    const std::vector<std::string> fixed = Lines(ReadFile("s.txt"));
    EXPECT_EQ(fixed[0], "*****     Peak Statistics      *****");
    EXPECT_EQ(fixed[4], "Limits:             the range's own mean and SD");
    std::vector<std::string> words;
    // Cells in the fixed form are split at two or more blanks, since names such as "Mean - 3 SD"
    // contain single ones. For the last name find gives npos, so substr takes the rest of the line
    // and the next search ends the loop.
    for (std::size_t at = 0; (at = fixed[6].find_first_not_of(' ', at)) != std::string::npos;) {
        const std::size_t end = fixed[6].find("  ", at);
        words.push_back(fixed[6].substr(at, end - at));
        at = end;
    }
    EXPECT_EQ(words, (std::vector<std::string>{"Peak", "Number", "n", "Missing", "Mean", "SD",
                                               "%RSD", "Min", "Min run", "Max", "Max run",
                                               "Mean - 3 SD", "Mean - 2 SD", "Mean + 2 SD",
                                               "Mean + 3 SD", "Outside limits"}));
    // The values 1 and 2 have a mean of 1.5 and an SD of about 0.707, so each lies about 0.71 SDs
    // away. Nothing is outside the limits, and an empty list is written as this word.
    EXPECT_EQ(fixed.back(), "(none)");
    for (const char* name : {"s.csv", "s.tsv", "s.txt"})
        EXPECT_TRUE(BeginsAsSummary(ReadFile(name))) << name;
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 3)
        << "a temporary file was left";
}

// A summary of any form gives back each series' mean and SD exactly, as the limits of a later
// range.
TEST(LimitsFile, ReadsBackExactLimitsFromEveryForm) {
    TempFolder folder;
    const std::vector<double> values = {100.123456789012, 100.123456789013, 99.9999999999, 1e300,
                                        -2.5e-300};
    // The values are added in the order WriteSummary adds them, since rounding can depend on it.
    // The run numbers start at 0 here and at 1 there, which touches neither the mean nor the SD.
    TSeriesStatistics statistics;
    for (std::size_t i = 0; i < values.size(); ++i)
        statistics.Add(static_cast<std::int64_t>(i), values[i]);
    const SeriesFigures figures = statistics.Figures();
    for (const auto& [name, format] :
         {std::pair{"s.csv", ReportFormat::Csv}, std::pair{"s.tsv", ReportFormat::Tsv},
          std::pair{"s.txt", ReportFormat::Fixed}}) {
        ASSERT_TRUE(WriteSummary(name, format, values));
        RangeLimits limits;
        Problem problem;
        ASSERT_TRUE(ReadLimitsFile(name, limits, problem)) << ProblemText(problem);
        EXPECT_TRUE(limits[0].known);
        // Compared for equality, not nearness: the text of each form must carry enough digits to
        // give the same double back, for which 17 significant ones suffice.
        EXPECT_EQ(limits[0].mean, figures.mean) << name;
        EXPECT_EQ(limits[0].sd, *figures.sd) << name;
        for (std::size_t series = 1; series < kSeriesCount; ++series)
            EXPECT_FALSE(limits[series].known) << name << " " << series; // no values at all
    }
}

const std::string kSummaryCsv =
    "Peak,Number,n,Missing,Mean,SD,%RSD,Min,Min run,Max,Max run,Mean - 3 SD,Mean - 2 SD,"
    "Mean + 2 SD,Mean + 3 SD,Outside limits\r\n";

std::string CsvRow(const std::string& peak, const std::string& number, const std::string& mean,
                   const std::string& sd) {
    // Builds the 16 cells of a series row, with only the first two, the mean and the SD left to
    // the caller. Nothing is quoted, so a comma inside an argument makes an extra cell.
    return peak + "," + number + ",3,0," + mean + "," + sd + ",1,1,1,2,2,0,0,0,0,0\r\n";
}

TEST(LimitsFile, TakesASummaryWithSeriesMissing) {
    TempFolder folder;
    WriteFile("ref.csv", kSummaryCsv + CsvRow("2", "area", "50", "0.5") +
                             CsvRow("1", "retention time", "2.5", "") + "\r\nRun,Peak\r\n");
    RangeLimits limits;
    Problem problem;
    ASSERT_TRUE(ReadLimitsFile("ref.csv", limits, problem)) << ProblemText(problem);
    // Series are numbered by peak, retention time before area, so peak 2 area is (2 - 1) * 2 + 1 =
    // 3 wherever its row stands. Peak 1 retention time has a mean but an empty SD and stays
    // unknown. The two-cell line after the blank one is not refused as a short row, so the blank
    // line ends the series rows.
    for (std::size_t series = 0; series < kSeriesCount; ++series)
        EXPECT_EQ(limits[series].known, series == 3) << series;
    EXPECT_EQ(limits[3].mean, 50);
    EXPECT_EQ(limits[3].sd, 0.5);
}

struct MalformedCase {
    const char* name;
    std::string content;
    // Counted from 1 with the header row included; 0 means the file as a whole, as for an empty
    // one.
    int line;
    std::string message;
};

void PrintTo(const MalformedCase& malformed, std::ostream* out) {
    *out << malformed.name;
}

class MalformedLimits : public testing::TestWithParam<MalformedCase> {};

// The message is compared word for word, so rewording one in the reader means changing its case
// here as well.
TEST_P(MalformedLimits, AreRefusedWithTheirLine) {
    TempFolder folder;
    WriteFile("ref.csv", GetParam().content);
    RangeLimits limits;
    Problem problem;
    EXPECT_FALSE(ReadLimitsFile("ref.csv", limits, problem));
    EXPECT_EQ(problem.file, "ref.csv");
    EXPECT_EQ(problem.line, GetParam().line);
    EXPECT_EQ(problem.message, GetParam().message);
}

// The cells are counted before they are read: a mean of 1,5 splits in two and is refused for
// having 17 cells, while x1 leaves 16 and is refused as a mean. A repeated series is reported at
// its second row, and a fixed file that stops early at its last line.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedLimits,
    testing::Values(
        MalformedCase{"NotASummary", "Run,Peak 1 retention time\r\n1,2\r\n", 1,
                      "is not a summary of ours, so it gives no limits"},
        MalformedCase{"Empty", "", 0, "is not a summary of ours, so it gives no limits"},
        MalformedCase{"ACellShort", kSummaryCsv + CsvRow("1", "area", "1", "2") + "1,area,3\r\n", 3,
                      "a series row has 16 cells, this one 3"},
        MalformedCase{"NoSuchPeak", kSummaryCsv + CsvRow("9", "area", "1", "2"), 2,
                      "the peak \"9\" is not one of 1 to 8"},
        MalformedCase{"NoSuchNumber", kSummaryCsv + CsvRow("1", "height", "1", "2"), 2,
                      "the number \"height\" is neither retention time nor area"},
        MalformedCase{"MeanNotANumber", kSummaryCsv + CsvRow("1", "area", "1,5", "2"), 2,
                      "a series row has 16 cells, this one 17"},
        MalformedCase{"MeanWithAComma", kSummaryCsv + CsvRow("1", "area", "x1", "2"), 2,
                      "the mean \"x1\" is not a number"},
        MalformedCase{"NegativeSd", kSummaryCsv + CsvRow("1", "area", "1", "-2"), 2,
                      "the SD \"-2\" is not a number of 0 or more"},
        MalformedCase{"SeriesTwice",
                      kSummaryCsv + CsvRow("1", "area", "1", "2") + CsvRow("1", "area", "1", "2"),
                      3, "peak 1 area has a row already"},
        MalformedCase{"FixedWithoutHeaderRow",
                      "*****     Peak Statistics      *****\n\nStart File Index:   1\n", 3,
                      "ends before its header row, so it gives no limits"}),
    [](const testing::TestParamInfo<MalformedCase>& tested) {
        return std::string(tested.param.name);
    });

TEST(Summary, RefusesToTakeThePlaceOfWhatItMustNot) {
    TempFolder folder;
    WriteFile("5.txt", "a run file");
    WriteFile("notes.txt", "my notes");
    WriteFile("report.txt", "");
    WriteFile("ref.csv", kSummaryCsv);
    // Begin itself has to refuse, before any value is added, and FailureProblem then holds the
    // reason. The range given is runs 1 to 10, which is what makes 5.txt one of its run files.
    const auto refusal = [](const TSummary::Target& target) {
        TSummary summary;
        EXPECT_FALSE(summary.Begin(target, 1, 10));
        return summary.FailureProblem().message;
    };
    // replaceAny does not lift this refusal, nor those for the report, the limits' source and the
    // workbook format; of the refusals here, only the one for a file that is not a summary gives
    // way to it.
    EXPECT_EQ(refusal({.path = "5.txt", .replaceAny = true}),
              "is one of the run files of the range; no summary was written");
    EXPECT_EQ(refusal({.path = "./report.txt", .replaceAny = true, .reportPath = "report.txt"}),
              "is the report itself; no summary was written");
    // Here new.txt does not exist yet, so the two spellings of its path must be recognised as the
    // same without a file to look at.
    EXPECT_EQ(refusal({.path = "new.txt", .replaceAny = true, .reportPath = "./new.txt"}),
              "is the report itself; no summary was written");
    EXPECT_EQ(refusal({.path = "ref.csv", .replaceAny = true, .limitsPath = "ref.csv"}),
              "is the summary the limits come from; no summary was written");
    EXPECT_EQ(refusal({.path = "notes.txt"}),
              "exists and is not a summary; no summary was written");
    EXPECT_EQ(refusal({.path = "notes.txt", .format = ReportFormat::Xlsx, .replaceAny = true}),
              "cannot be written: a summary is written as text or as a .csv or .tsv table, not "
              "as a workbook; no summary was written");
    // A refused Begin must leave the file that was there untouched.
    EXPECT_EQ(ReadFile("notes.txt"), "my notes");
    EXPECT_EQ(ReadFile("5.txt"), "a run file");
    // An earlier summary, and with --replace any other file, is replaced.
    EXPECT_TRUE(WriteSummary("ref.csv", ReportFormat::Csv, {1, 2}));
    TSummary replacing;
    // Finishing without a single Add still writes a summary, which BeginsAsSummary recognises.
    EXPECT_TRUE(replacing.Begin({.path = "notes.txt", .replaceAny = true}, 1, 1));
    EXPECT_TRUE(replacing.Finish());
    EXPECT_TRUE(BeginsAsSummary(ReadFile("notes.txt")));
}

} // namespace
