// The workbook report of the batch tool, read back by an independent reader (openpyxl): its
// sheets past the row limit, the names it is refused under and the files it may replace.

#include "VelmoraRunner.h"
#include "tests/support/RunFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <regex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What the reader prints of the workbook at path; "" when it cannot read it.
std::string ReadBack(const std::string& path, const char* script = WORKBOOK_READER) {
    const int status = Shell(std::string(PYTHON_WITH_OPENPYXL) + " '" + script + "' '" + path +
                             "' >read-back.txt 2>read-back.err");
    const std::string text = ReadFile("read-back.txt");
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "";
}

// What the summary sheet of a workbook holds besides the rows of the summary's .csv table of
// the same runs, then "same" when it holds all of those.
std::string SummaryAgainst(const std::string& book, const std::string& table) {
    return ReadBack(book + "' '" + table, SUMMARY_SHEET);
}

// Past the rows one sheet holds the runs go on in the next, and the summary is of them all;
// missing run files make it cheap.
TEST(WorkbookSheets, ARangePastTheRowLimitGoesOnInRuns2) {
    TempFolder folder;
    const Outcome outcome =
        Velmora("-q --format xlsx tabulate 1 1048577 runs.book --summary all.csv");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(ReadBack("runs.book", SHEET_ROWS),
              "Runs 1048576 1 1048576 ('A2', '1') ('A1048576', '1048575')\n"
              "Runs (2) 3 1 3 ('A2', '1048576') ('A3', '1048577')\n"
              "Summary 25 1 28 ('A2', '1') ('A17', '8')\n"
              "Trends 1 The charts were left out: the workbook holds 1048577 runs, more than the "
              "32000 points a chart's line can show.\n");
    const std::string summary = SummaryAgainst("runs.book", "all.csv");
    EXPECT_NE(summary.find("Figures of runs 1 to 1048577 of 1 to 1048577\n"), std::string::npos);
    EXPECT_EQ(summary.substr(summary.size() - 5), "same\n") << summary;
    EXPECT_EQ(ReadBack("runs.book", CHART_RANGES), "");
}

// A workbook has no rows to go on after: --resume makes it whole again over one of ours, and
// the line of a stopped one names no command that would go on.
TEST(WorkbookSheets, AResumedWorkbookIsMadeWholeAgain) {
    TempFolder folder;
    for (const char* run : {"1.txt", "2.txt", "4.txt"})
        WriteFile(run, kRunFile);
    ASSERT_EQ(Velmora("tabulate 1 2 book.xlsx").status, 0);
    const Outcome resumed = Velmora("--resume tabulate 1 4 book.xlsx");
    EXPECT_EQ(resumed.status, 1) << resumed.err;
    EXPECT_EQ(resumed.err.find("to go on"), std::string::npos) << resumed.err;
    const std::string sheets = ReadBack("book.xlsx", SHEET_ROWS);
    EXPECT_EQ(sheets.substr(0, sheets.find('\n') + 1), "Runs 5 1 5 ('A2', '1') ('A5', '4')\n");
}

// The summary sheet gives the figures of the summary's table, number for number, judged
// against limits from a file as against the range's own: runs outside, pairs beyond a warning
// limit, a run without a value.
TEST(WorkbookSheets, TheSummarySheetIsTheSummaryOfTheSameRuns) {
    TempFolder folder;
    // Peak 1's retention time: run 11 outside its range's own limits, runs 12 and 13 both
    // above a warning limit of those of runs 1 to 10; run 15 lacks its area.
    const char* const values[] = {"1",     "1.001", "0.999", "1",   "1.002", "0.998", "1",
                                  "1.001", "0.999", "1",     "1.5", "1.004", "1.004", "0.999"};
    for (int run = 0; run < 14; ++run)
        WriteFile(std::to_string(run + 1) + ".txt",
                  "header\n1 " + std::string(values[run]) + " 100\n" + kEightPeakLines.substr(6));
    WriteFile("15.txt", "header\n1 1\n");
    ASSERT_EQ(Velmora("-q summary 1 10 reference.csv").status, 0);
    for (const std::string limits : {"", " --limits reference.csv"}) {
        const Outcome outcome =
            Velmora("-q tabulate 1 15 book.xlsx --summary summary.csv" + limits);
        EXPECT_EQ(outcome.status, 1) << outcome.err;
        const std::string summary = SummaryAgainst("book.xlsx", "summary.csv");
        EXPECT_EQ(summary.substr(summary.size() - 5), "same\n") << limits << "\n" << summary;
        EXPECT_NE(summary.find(limits.empty() ? "Limits: the range's own mean and SD\n"
                                              : "Limits: mean and SD from reference.csv\n"),
                  std::string::npos)
            << summary;
        // Each list has rows, so that the sheet is set against some.
        const std::string table = ReadFile("summary.csv");
        EXPECT_NE(table.find("SDs from mean\r\n11,1,retention time,1.5,"), std::string::npos)
            << table;
        if (!limits.empty()) {
            EXPECT_NE(table.find("\r\n12,13,1,retention time,above,1.004,1.004\r\n"),
                      std::string::npos)
                << table;
        }
    }
}

// velmora in a locale with a decimal comma: each number the very double of its run file's
// text, those that take 17 digits too, as openpyxl reads it back.
TEST(WorkbookSheets, NumbersReadBackExactInALocaleWithADecimalComma) {
    TempFolder folder;
    WriteFile("1.txt", "header\n1 0.30000000000000004 123456.78901234567\n2 1e-300 2.5\n"
                       "3 2.2250738585072014e-308 4.9e-324\n4 4 4\n5 5 5\n6 6 6\n7 7 7\n"
                       "8 8 1.7976931348623157e308\n");
    ASSERT_EQ(
        Shell(std::string("LC_ALL=de_DE.UTF-8 '") + VELMORA_EXE + "' tabulate 1 1 report.xlsx"), 0);
    const std::string rows = ReadBack("report.xlsx");
    const std::string row = "\n1\t0.30000000000000004\t123456.78901234567\t1e-300\t2.5\t"
                            "2.2250738585072014e-308\t5e-324\t4\t4\t5\t5\t6\t6\t7\t7\t8\t"
                            "1.7976931348623157e+308\t\n";
    EXPECT_NE(rows.find(row), std::string::npos) << rows;
}

// Names that a spreadsheet takes for a format that is not written: refused, nothing written.
TEST(WorkbookNames, RefusesTheFormatsItDoesNotWrite) {
    TempFolder folder;
    WriteFile("1.txt", kRunFile);
    for (const char* name : {"a.xls", "b.XLSM", "c.xlsb", "d.ods"}) {
        const Outcome outcome = Velmora(std::string("tabulate 1 1 ") + name);
        EXPECT_EQ(outcome.status, 2) << name;
        EXPECT_NE(outcome.err.find("is written as an .xlsx workbook, a .csv or .tsv table, or "
                                   "text); nothing was written"),
                  std::string::npos)
            << outcome.err;
        EXPECT_FALSE(fs::exists(name)) << name;
    }
}

// An existing file is replaced by a workbook only when it is empty, a report or a workbook of
// ours; another workbook, a zip or notes are kept.
TEST(WorkbookNames, ReplacesOnlyAnEmptyFileAReportOrAWorkbookOfOurs) {
    TempFolder folder;
    WriteFile("1.txt", kRunFile);
    ASSERT_EQ(Velmora("tabulate 1 1 ours.xlsx").status, 0);
    const std::string ours = ReadFile("ours.xlsx");
    WriteFile("2.txt", kRunFile);
    EXPECT_EQ(Velmora("tabulate 1 2 ours.xlsx").status, 0);
    EXPECT_NE(ReadFile("ours.xlsx"), ours);
    // A workbook of ours whose rows come before the part that marks it.
    ASSERT_EQ(Velmora("-q tabulate 1 20000 large.xlsx").status, 1);
    EXPECT_EQ(Velmora("tabulate 1 1 large.xlsx").status, 0);
    WriteFile("empty.xlsx", "");
    EXPECT_EQ(Velmora("tabulate 1 1 empty.xlsx").status, 0);
    EXPECT_EQ(Velmora("tabulate 1 1 report.txt").status, 0);
    EXPECT_EQ(Velmora("tabulate 1 1 report.txt --format xlsx").status, 0);
    // Another program's workbook, with a sheet "Runs" too.
    ASSERT_EQ(Shell(std::string(PYTHON_WITH_OPENPYXL) +
                    " -c 'import openpyxl; b = openpyxl.Workbook(); b.active.title = \"Runs\"; "
                    "b.save(\"theirs.xlsx\")'"),
              0);
    WriteFile("notes.xlsx", "notes\n");
    for (const char* name : {"theirs.xlsx", "notes.xlsx"}) {
        const std::string before = ReadFile(name);
        const Outcome outcome = Velmora(std::string("tabulate 1 1 ") + name);
        EXPECT_EQ(outcome.status, 2) << name;
        EXPECT_EQ(outcome.err, std::string("velmora: ") + name +
                                   " exists and is not a peak report; nothing was written; use "
                                   "--replace to replace it\n");
        EXPECT_EQ(ReadFile(name), before) << name;
    }
    EXPECT_EQ(Velmora("--replace tabulate 1 1 notes.xlsx").status, 0);
    EXPECT_EQ(ReadBack("notes.xlsx").substr(0, 21), "sheet Runs frozen A2\n");
}

// A stop signal, which comes once the job has passed a folder under a run file's name: a whole
// workbook of the rows held, as the last line says, and nothing else left in the folder.
TEST(WorkbookSheets, AStopSignalLeavesAWholeWorkbookOfTheRowsHeld) {
    TempFolder folder;
    WriteFile("1.txt", kRunFile);
    fs::create_directory("2000.txt");
    const pid_t child = fork();
    if (child == 0) {
        dup2(open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
        execl(VELMORA_EXE, "velmora", "tabulate", "1", "2000000000", "report.xlsx", nullptr);
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (ReadFile("err.txt").find("is a folder") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(child, SIGINT);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    const std::string err = ReadFile("err.txt");
    std::smatch held;
    ASSERT_TRUE(std::regex_search(
        err, held, std::regex("velmora: report.xlsx holds rows 1 to ([0-9]+) of 1 to 2000000000")))
        << err;
    const long rows = std::stol(held[1]);
    EXPECT_GE(rows, 2000);
    const std::string sheets = ReadBack("report.xlsx", SHEET_ROWS);
    EXPECT_EQ(sheets.substr(0, sheets.find('\n') + 1),
              "Runs " + std::to_string(rows + 1) + " 1 " + std::to_string(rows + 1) +
                  " ('A2', '1') ('A" + std::to_string(rows + 1) + "', '" + std::to_string(rows) +
                  "')\n");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"1.txt", "2000.txt", "err.txt", "read-back.err",
                                               "read-back.txt", "report.xlsx"}));
}

// A workbook goes to a named file only.
TEST(WorkbookNames, IsNotWrittenToStandardOutput) {
    TempFolder folder;
    const Outcome outcome = Velmora("--format xlsx tabulate 1 1 -");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "velmora: standard output: cannot take a workbook, which is written "
                           "to a named OUTPUT only; nothing was written\n");
    EXPECT_EQ(outcome.out, "");
}

} // namespace
