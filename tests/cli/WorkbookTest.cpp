// The workbook report of the batch tool, read back by an independent reader (openpyxl): its
// sheets past the row limit, the names it is refused under and the files it may replace.

#include "VelmoraRunner.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// What the reader prints of the workbook at path; "" when it cannot read it.
std::string ReadBack(const std::string& path, const char* script = WORKBOOK_READER) {
    const int status = Shell(std::string(PYTHON_WITH_OPENPYXL) + " '" + script + "' '" + path +
                             "' >read-back.txt 2>read-back.err");
    const std::string text = ReadFile("read-back.txt");
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "";
}

const std::string kRunFile = "header\n1 1 1\n2 2 2\n3 3 3\n4 4 4\n5 5 5\n6 6 6\n7 7 7\n8 8 8\n";

// Past the rows one sheet holds the runs go on in the next; missing run files make it cheap.
TEST(WorkbookSheets, ARangePastTheRowLimitGoesOnInRuns2) {
    TempFolder folder;
    const Outcome outcome = Velmora("-q --format xlsx tabulate 1 1048577 runs.book");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(ReadBack("runs.book", SHEET_ROWS),
              "Runs 1048576 1 1048576 ('A2', '1') ('A1048576', '1048575')\n"
              "Runs (2) 3 1 3 ('A2', '1048576') ('A3', '1048577')\n");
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
