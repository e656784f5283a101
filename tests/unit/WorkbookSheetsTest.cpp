// The sheets of a workbook past its runs', read back by an independent reader (openpyxl, and
// the chart parts as they are): a summary of every run however many sheets they take, its lists
// cut short where a sheet ends, the charts' ranges and their limits, and the range past which a
// chart is left out.

#include "Corvell/Data.h"
#include "Corvell/Summary.h"
#include "Corvell/Workbook.h"
#include "Corvell/WorkbookSummary.h"
#include "Corvell/WorkbookTrends.h"
#include "tests/support/RunFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

// What script prints of the workbook at path; "" when it cannot read it.
std::string ReadBack(const std::string& path, const char* script = WORKBOOK_READER) {
    const std::string command =
        std::string(PYTHON_WITH_OPENPYXL) + " '" + script + "' '" + path + "' >read-back.txt";
    return std::system(command.c_str()) == 0 ? ReadFile("read-back.txt") : "";
}

// text without the tabs that end its lines: the empty cells up to the widest row's end.
std::string Trimmed(std::string text) {
    for (std::size_t tab = text.find("\t\n"); tab != std::string::npos; tab = text.find("\t\n"))
        text.erase(tab, 1);
    return text;
}

// "B", "AW": the letters of column, from 0.
std::string Letters(int column) {
    return column < 26 ? std::string(1, static_cast<char>('A' + column))
                       : Letters(column / 26 - 1) + static_cast<char>('A' + column % 26);
}

// Sheets of 30 runs: 40 runs go on in "Runs (2)", the summary is of all 40, and its lists,
// longer than a sheet, end in a row that counts the rows left out.
TEST(WorkbookSheets, RunsPastASheetGoOnAndTheSummaryIsOfThemAll) {
    TempFolder folder;
    TWorkbook book("small.xlsx", "", 30);
    TSummary summary;
    RangeLimits far; // limits that every value lies far above
    far.fill({0, 1, true});
    summary.SetLimits(far);
    ASSERT_TRUE(summary.BeginBeside("small.xlsx", 1, 40));
    for (int run = 1; run <= 40; ++run) {
        PeakNumbers numbers;
        numbers.fill(100 + run);
        ASSERT_TRUE(book.AddRun(run, numbers, ""));
        summary.Add(run, numbers);
    }
    ASSERT_TRUE(summary.Settle());
    ASSERT_EQ(AddSummarySheet(book, summary, "runs 1 to 40 of 1 to 40", "far.csv"), "");
    ASSERT_EQ(AddTrendsSheet(book, summary, 1), "");
    ASSERT_TRUE(book.Close()) << book.Error();
    EXPECT_EQ(ReadBack("small.xlsx", SHEET_ROWS),
              "Runs 31 1 31 ('A2', '1') ('A31', '30')\n"
              "Runs (2) 11 1 11 ('A2', '31') ('A11', '40')\n"
              "Summary 28 1 31 ('A2', '1') ('A26', '1')\n"
              "Trends 1 Each peak's retention time and area across the runs, with the mean and "
              "mean +/- 3 SD of the summary's limits.\n"
              "Trend lines 3 1 3 ('A2', '1') ('A3', '30')\n");
    const std::string all = Trimmed(ReadBack("small.xlsx"));
    // Each series' figures are of the 40 runs: their mean 120.5, from 101 to 140, all outside.
    EXPECT_NE(all.find("\n1\tretention time\t40\t0\t120.5\t11.69045194450012\t"
                       "9.701619870954456\t101\t1\t140\t40\t-3\t-2\t2\t3\t40\n"),
              std::string::npos)
        << all;
    // Three of the 640 runs outside, then the count of the rest; no room for any pair.
    EXPECT_NE(all.find("SDs from mean\n1\t1\tretention time\t101\t101\n1\t1\tarea\t101\t101\n1\t2\t"
                       "retention time\t101\t101\n... and 637 more runs outside the limits, "
                       "past the rows a sheet holds\n"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("Second value\n... and 624 more pairs, past the rows a sheet holds\n"),
              std::string::npos)
        << all;
    // The charts show the first sheet's runs.
    const std::string charts = ReadBack("small.xlsx", CHART_RANGES);
    EXPECT_EQ(charts.substr(0, charts.find('\n')),
              "Peak 1 retention time\tRuns!$A$2:$A$31\tRuns!$B$2:$B$31\t'Trend lines'!$A$2:$A$3\t"
              "'Trend lines'!$B$2:$B$3\t'Trend lines'!$A$2:$A$3\t'Trend lines'!$C$2:$C$3\t"
              "'Trend lines'!$A$2:$A$3\t'Trend lines'!$D$2:$D$3");
}

// A chart per series over the rows of the runs, with lines for the mean and the action
// limits where the series has limits; a series of a single value has none.
TEST(WorkbookSheets, EachSeriesHasAChartOfItsRunsAndItsLimits) {
    TempFolder folder;
    const std::string sevenPeaks = kRunFile.substr(0, kRunFile.find("8 8 8"));
    WriteFile("1.txt", kRunFile);
    WriteFile("2.txt", sevenPeaks);
    WriteFile("4.txt", sevenPeaks);
    TDataStore store;
    EXPECT_TRUE(store.Tabulate(1, 4, "book.xlsx"));
    std::ostringstream expected;
    for (int series = 0; series < 16; ++series) {
        const std::string values = Letters(series + 1);
        expected << "Peak " << series / 2 + 1 << (series % 2 == 0 ? " retention time" : " area")
                 << "\tRuns!$A$2:$A$5\tRuns!$" << values << "$2:$" << values << "$5";
        for (int line = 0; series < 14 && line < 3; ++line) {
            const std::string column = Letters(1 + series * 3 + line);
            expected << "\t'Trend lines'!$A$2:$A$3\t'Trend lines'!$" << column << "$2:$" << column
                     << "$3";
        }
        expected << "\n";
    }
    EXPECT_EQ(ReadBack("book.xlsx", CHART_RANGES), expected.str());
    // The lines run from the first run to the last, at the mean and mean ± 3 SD: here all the
    // series' value, whose SD is 0; none for peak 8.
    const std::string all = Trimmed(ReadBack("book.xlsx"));
    const std::string lines = all.substr(all.find("sheet Trend lines frozen None\n"));
    EXPECT_NE(lines.find("\n1\t1\t1\t1\t1\t1\t1\t2\t2\t2\t2\t2\t2\t3\t"), std::string::npos)
        << lines;
    EXPECT_NE(lines.find("\n4\t1\t1\t1\t1\t1\t1\t2\t2\t2\t2\t2\t2\t3\t"), std::string::npos)
        << lines;
    EXPECT_NE(lines.find("\t7\t7\t7\t7\t7\t7\n"), std::string::npos) << lines;
}

// A chart's line shows 32,000 points at most: a workbook of more runs has a cell that says why
// it has no charts instead. Missing run files make the runs cheap.
TEST(WorkbookSheets, ChartsAreLeftOutPast32000Runs) {
    for (const auto& [runs, charts] : {std::pair{32000, 16}, std::pair{32001, 0}}) {
        TempFolder folder;
        TDataStore store;
        EXPECT_TRUE(store.Tabulate(1, runs, "book.xlsx"));
        const std::string ranges = ReadBack("book.xlsx", CHART_RANGES);
        EXPECT_EQ(std::count(ranges.begin(), ranges.end(), '\n'), charts) << runs;
        const std::string sheets = ReadBack("book.xlsx", SHEET_ROWS);
        EXPECT_EQ(sheets.find("Trends 1 The charts were left out: the workbook holds 32001 runs, "
                              "more than the 32000 points a chart's line can show.\n") !=
                      std::string::npos,
                  charts == 0)
            << sheets;
    }
}

} // namespace
