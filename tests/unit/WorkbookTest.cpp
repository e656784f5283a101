// The workbook report read back by an independent reader (openpyxl): every number the very
// double of its run file's text in the C locale and in one with a decimal comma, as Corvell
// runs in the user's locale; missing and malformed runs; a stop.

#include "Corvell/Data.h"
#include "Corvell/WorkbookReadBack.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// What the reader prints of the workbook at path; "" when it cannot read it.
std::string ReadBack(const std::string& path) {
    const std::string command = std::string(PYTHON_WITH_OPENPYXL) + " '" + WORKBOOK_READER + "' '" +
                                path + "' >read-back.txt";
    return std::system(command.c_str()) == 0 ? ReadFile("read-back.txt") : "";
}

// The part of a read-back that is the sheet called name, from its line "sheet ..." on.
std::string Sheet(const std::string& readBack, const std::string& name) {
    const std::size_t start = readBack.find("sheet " + name + " frozen");
    if (start == std::string::npos)
        return "";
    return readBack.substr(start, readBack.find("\nsheet ", start) + 1 - start);
}

const std::string kHeader =
    "Run\tPeak 1 retention time\tPeak 1 area\tPeak 2 retention time\tPeak 2 area\tPeak 3 "
    "retention time\tPeak 3 area\tPeak 4 retention time\tPeak 4 area\tPeak 5 retention "
    "time\tPeak 5 area\tPeak 6 retention time\tPeak 6 area\tPeak 7 retention time\tPeak 7 "
    "area\tPeak 8 retention time\tPeak 8 area\tProblem\n";

// Run files present, missing and malformed, with numbers that six digits would round and some
// that take 17 significant digits to read back as the same double.
void WriteRunFiles() {
    WriteFile("1.txt", "header\n1 2.551 645.8542\n2 1e-300 -0.0001234\n3 123456789012345.6 "
                       "1.5e308\n4 0.1 4.9e-324\n5 0.30000000000000004 123456.78901234567\n"
                       "6 2.2250738585072014e-308 9007199254740993\n7 7 7\n8 8 8\n");
    WriteFile("3.txt", "header\n1 1.2.3 7\n2 2 2\n");
}

// The rows, the system's reasons in the words of the locale set.
std::string Rows() {
    return "1\t2.551\t645.8542\t1e-300\t-0.0001234\t123456789012345.6\t1.5e+308\t0.1\t"
           "5e-324\t0.30000000000000004\t123456.78901234567\t2.2250738585072014e-308\t"
           "9007199254740992\t7\t7\t8\t8\t\n"
           "2\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t2.txt: cannot be opened: " +
           std::string(std::strerror(ENOENT)) +
           "\n"
           "3\t\t7\t2\t2\t\t\t\t\t\t\t\t\t\t\t\t\t3.txt:2: peak line 1: \"1.2.3\" is not a number; "
           "3.txt: ends before peak line 3\n";
}

// The C library's locale set to name while the test runs.
class InLocale : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr)
            << GetParam() << " is not installed (.ci/install-deps --tests makes it)";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(InLocale, AWorkbookReadsBackAsTheRunFilesGiveIt) {
    TempFolder folder;
    WriteRunFiles();
    TDataStore store;
    EXPECT_TRUE(store.Tabulate(1, 3, "Report.XLSX"));
    const std::string readBack = ReadBack("Report.XLSX");
    EXPECT_EQ(Sheet(readBack, "Runs"), "sheet Runs frozen A2\n" + kHeader + Rows());
    // The summary's numbers as exact, run 1's retention time of peak 1 the mean of its one value.
    EXPECT_NE(Sheet(readBack, "Summary").find("\n1\tretention time\t1\t2\t2.551\t\t\t2.551\t1\t"),
              std::string::npos)
        << Sheet(readBack, "Summary");
    // The workbook alone is left in the folder: no temporary of ours or of the library.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"1.txt", "3.txt", "Report.XLSX", "read-back.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Workbook, InLocale, ::testing::Values("C", "de_DE.UTF-8"),
                         [](const auto& locale) { return std::string(locale.param).substr(0, 2); });

// A stop: a whole workbook of the rows written before it.
TEST(Workbook, AStoppedWorkbookHoldsTheRowsWritten) {
    TempFolder folder;
    WriteRunFiles();
    TDataStore store;
    store.SetJobs(1);
    store.SetProgressHandler([&store](std::int64_t rows, std::int64_t) {
        if (rows == 2)
            store.Stop();
    });
    EXPECT_FALSE(store.Tabulate(1, 3, "stopped.xlsx"));
    EXPECT_EQ(store.LastFailure(), TDataStore::Failure::Stopped);
    EXPECT_EQ(store.RowsWritten(), 2);
    const std::string readBack = ReadBack("stopped.xlsx");
    EXPECT_EQ(Sheet(readBack, "Runs"),
              "sheet Runs frozen A2\n" + kHeader + Rows().substr(0, Rows().find("\n3\t") + 1));
    // Its summary is of those rows: run 1, and run 2, which lacks every number.
    const std::string summary = Sheet(readBack, "Summary");
    EXPECT_NE(summary.find("\n1\tretention time\t1\t1\t2.551\t"), std::string::npos) << summary;
    EXPECT_NE(summary.find("\nFigures of runs 1 to 2 of 1 to 3\t"), std::string::npos) << summary;
}

// Runs a line of Python with zipfile imported.
int Python(const std::string& line) {
    const std::string command =
        std::string(PYTHON_WITH_OPENPYXL) + " -c 'import zipfile, zlib\n" + line + "'";
    return std::system(command.c_str());
}

// A workbook that the library closed without complaint may lack rows or be cut short, when a
// write to its temporary files failed: the read-back tells.
TEST(Workbook, ReadBackTellsAWorkbookThatIsNotWhole) {
    TempFolder folder;
    WriteRunFiles();
    TDataStore store;
    ASSERT_TRUE(store.Tabulate(1, 3, "whole.xlsx"));
    EXPECT_EQ(WorkbookFault("whole.xlsx", {4}), "");
    EXPECT_EQ(WorkbookFault("whole.xlsx", {5}), "xl/worksheets/sheet1.xml holds 4 rows of 5");
    // The sheet without its last row, every checksum right.
    ASSERT_EQ(Python("i = zipfile.ZipFile(\"whole.xlsx\"); o = zipfile.ZipFile(\"short.xlsx\", "
                     "\"w\", zipfile.ZIP_DEFLATED)\nfor n in i.namelist():\n d = i.read(n)\n "
                     "if n.endswith(\"sheet1.xml\"): d = d[:d.rfind(b\"<row \")] + "
                     "b\"</sheetData></worksheet>\"\n o.writestr(n, d)\no.close()"),
              0);
    EXPECT_EQ(WorkbookFault("short.xlsx", {4}), "xl/worksheets/sheet1.xml holds 3 rows of 4");
    // A byte of the sheet's compressed data changed.
    std::string bytes = ReadFile("whole.xlsx");
    const std::size_t sheet = bytes.find("xl/worksheets/sheet1.xml");
    ASSERT_NE(sheet, std::string::npos);
    bytes[sheet + 24 + 20 + 40] ^= 0x55;
    WriteFile("changed.xlsx", bytes);
    EXPECT_EQ(WorkbookFault("changed.xlsx", {4}),
              "xl/worksheets/sheet1.xml does not read back whole");
    WriteFile("cut.xlsx", bytes.substr(0, bytes.size() / 2));
    EXPECT_EQ(WorkbookFault("cut.xlsx", {4}), "it does not end as a workbook does");
}

// The sheet is read back in pieces of 64 KiB: a row's tag cut between two, at each of its
// characters, is counted once.
TEST(Workbook, ReadBackCountsARowCutBetweenPieces) {
    TempFolder folder;
    WriteRunFiles();
    TDataStore store;
    ASSERT_TRUE(store.Tabulate(1, 3, "whole.xlsx"));
    for (int before = 1; before < 5; ++before) {
        SCOPED_TRACE(before);
        // Blanks before the first row put that many of its tag's characters before the cut.
        ASSERT_EQ(Python("i = zipfile.ZipFile(\"whole.xlsx\"); o = zipfile.ZipFile(\"moved.xlsx\", "
                         "\"w\", zipfile.ZIP_DEFLATED)\nfor n in i.namelist():\n d = i.read(n)\n "
                         "if n.endswith(\"sheet1.xml\"): r = d.find(b\"<row \"); d = d[:r] + "
                         "b\" \" * (65536 - " +
                         std::to_string(before) + " - r) + d[r:]\n o.writestr(n, d)\no.close()"),
                  0);
        EXPECT_EQ(WorkbookFault("moved.xlsx", {4}), "");
    }
}

} // namespace
