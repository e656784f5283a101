// End-to-end tests of the batch tool on files saved from spreadsheets: a run file and a results
// table in each way a spreadsheet saves them, tabulated and sorted as their numbers say.

#include "VelmoraRunner.h"
#include "tests/support/SpreadsheetSaved.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class VelmoraSpreadsheet : public testing::TestWithParam<SavingWay> {};

TEST_P(VelmoraSpreadsheet, TabulatesTheRunFilesNumbers) {
    TempFolder folder;
    WriteFile("1.txt", SavedBytes(kSavedRunFile, GetParam()));
    const Outcome outcome = Velmora("--format csv tabulate 1 1 -");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    std::string row = "1";
    for (const std::string& number : kSavedRunNumbers)
        row += "," + number;
    row = FromNative(row + ",\r\n"); // and no problem, as the runner reads standard output
    ASSERT_GE(outcome.out.size(), row.size());
    EXPECT_EQ(outcome.out.substr(outcome.out.size() - row.size()), row);
}

TEST_P(VelmoraSpreadsheet, SortsTheTablesRecords) {
    TempFolder folder;
    WriteFile("Testdata.txt", SavedBytes(kSavedTable, GetParam()));
    const Outcome outcome = Velmora("sort");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    for (const auto& [group, lines] : kSavedTableGroups)
        EXPECT_EQ(ReadFile((group < 10 ? "vat0" : "vat") + std::to_string(group) + ".txt"),
                  Native(lines))
            << "group " << group;
}

INSTANTIATE_TEST_SUITE_P(Velmora, VelmoraSpreadsheet, testing::ValuesIn(kSavingWays),
                         [](const testing::TestParamInfo<SavingWay>& tested) {
                             return tested.param.name;
                         });

// Where nothing on a tab-separated line tells whether its commas are decimal commas or
// thousands separators, each such number is a problem that names both readings.
TEST(VelmoraSpreadsheet, NamesBothReadingsOfACommaNothingTellsOf) {
    TempFolder folder;
    WriteFile("1.txt", "Peak\tTime\tArea\r\n1\t2,551\t3,474\r\n");
    const Outcome outcome = Velmora("tabulate 1 1 report.txt");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "velmora: 1.txt:2: peak line 1: \"2,551\" is not a number (2.551 with a decimal "
              "comma, or 2551 with a thousands separator?)\n"
              "velmora: 1.txt:2: peak line 1: \"3,474\" is not a number (3.474 with a decimal "
              "comma, or 3474 with a thousands separator?)\n"
              "velmora: 1.txt: ends before peak line 2\n"
              "velmora: 1 of 1 run files were missing or incomplete\n");
}

} // namespace
