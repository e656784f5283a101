// End-to-end tests of the batch tool: exit status, files and messages.

#include "VelmoraRunner.h"
#include "tests/support/NotOnWindows.h"
#include "tests/support/ReportHeads.h"
#include "tests/support/RunFiles.h"
#include "tests/support/SystemReasons.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>
#ifndef _WIN32
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#else
#include <regex>
#endif

namespace {

namespace fs = std::filesystem;

// A header line and one record of 11 fields. Field 2 (group) is 2, so the record lands in
// vat02.txt. The line expected there, "3 ;0.5 ; ; ; ; ; ;1 ;", starts with field 3 and ends with
// field 1. Between them are six places, one for each of the levels -18, -10, -2, 2, 10 and 15; the
// 0.5 of field 11 stands in the first because field 5 is -18.
const std::string kTable = "header\n1 2 3 w -18 w w w w w 0.5\n";

// A run without problems gives status 0 and not a word on either stream; the result is in the
// report alone. Its first and last lines are compared with the system's own line ends, hence
// Native around the expected text.
TEST(Velmora, TabulatesQuietly) {
    TempFolder folder;
    WriteFile("5.txt", kRunFile);
    const Outcome outcome = Velmora("tabulate 5 5 report.txt");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "");
    const std::string report = ReadFile("report.txt");
    const std::string title = Native("*****     Output HPLC Data      *****\n");
    // The blanks before the 8 are part of the comparison, so the alignment of the last column is
    // checked along with its value.
    const std::string end = Native("                   8\n");
    EXPECT_EQ(report.substr(0, title.size()), title);
    EXPECT_EQ(report.substr(report.size() - end.size()), end);
}

TEST(Velmora, WorksInTheFolderOfDashC) {
    TempFolder folder;
    fs::create_directory("runs");
    WriteFile("runs/-1.txt", kRunFile);
    WriteFile("runs/Testdata.txt", kTable);
    // The -1 looks like an option but has to be taken as START and END, which makes -1.txt the run
    // file. Both that file and report.txt are looked up in runs, not in the folder where velmora
    // was started.
    EXPECT_EQ(Velmora("-C runs tabulate -1 -1 report.txt").status, 0);
    EXPECT_EQ(Velmora("-C runs sort").status, 0);
    EXPECT_TRUE(fs::exists("runs/report.txt"));
    EXPECT_EQ(ReadFile("runs/vat02.txt"), Native("3 ;0.5 ; ; ; ; ; ;1 ;\n"));
    const Outcome missing = Velmora("-C nowhere sort");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "velmora: nowhere: cannot work in this folder: " + NoSuchFile() + "\n");
}

// The UTF-8 text of a path, as velmora's arguments and messages give names.
std::string Utf8(const fs::path& path) {
    // In C++20 u8string gives char8_t, which does not convert to std::string, so the bytes are
    // copied one by one. path.string() would not do on Windows, where it converts to the active
    // code page and can lose characters.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// In the folder of -C, messages name the files by their full paths, so that it is clear where
// they were looked for; a report outside it keeps the name it was given.
TEST(Velmora, NamesTheFilesOfTheFolderOfDashCByTheirFullPaths) {
    TempFolder folder;
    fs::create_directory("runs");
    WriteFile("runs/1.txt", kRunFile);
    WriteFile("runs/notes.txt", "notes\n");
    const std::string runs = Utf8(fs::current_path() / "runs" / "");
    EXPECT_EQ(Velmora("-C runs sort").err,
              "velmora: " + runs + "Testdata.txt: cannot be opened: " + NoSuchFile() + "\n");
    EXPECT_EQ(Velmora("-C runs tabulate 1 3 report.txt").err,
              "velmora: " + runs + "2.txt to 3.txt: cannot be opened: " + NoSuchFile() +
                  " (2 files)\nvelmora: 2 of 3 run files were missing or incomplete\n");
    EXPECT_EQ(Velmora("-C runs tabulate 1 1 notes.txt").err,
              "velmora: " + runs +
                  "notes.txt exists and is not a peak report; nothing was written; use "
                  "--replace to replace it\n");
    WriteFile("notes.txt", "notes\n");
    const std::string outside = Utf8(fs::current_path() / "notes.txt");
    EXPECT_EQ(Velmora("-C runs tabulate 1 1 '" + outside + "'").err,
              "velmora: " + outside +
                  " exists and is not a peak report; nothing was written; use --replace to "
                  "replace it\n");
}

// Folder and report names beyond ASCII, some outside code page 1252 (the code page that the
// second run on Windows gives velmora, with its manifest's UTF-8 neutralised).
struct PlaceNames {
    // With char8_t, fs::path takes the text as UTF-8 whatever the code page is; plain char would
    // be read in the system's narrow encoding.
    const char8_t* folder;
    const char8_t* report;
};

class VelmoraNames : public testing::TestWithParam<PlaceNames> {};

// The report is named relative to the folder of -C, so both names pass through the command line
// and meet again in one path. The single quotes keep a name with a space as one word, for the
// POSIX shell as well as for ShellWords.
TEST_P(VelmoraNames, TabulatesAndSortsInTheFolderOfDashC) {
    TempFolder temp;
    const fs::path folder(GetParam().folder);
    const fs::path report(GetParam().report);
    fs::create_directory(folder);
    WriteFile(folder / "3.txt", kRunFile);
    WriteFile(folder / "Testdata.txt", kTable);
    const Outcome tabulated =
        Velmora("-C '" + Utf8(folder) + "' tabulate 3 3 '" + Utf8(report) + "'");
    EXPECT_EQ(tabulated.status, 0) << tabulated.err;
    EXPECT_EQ(tabulated.err, "");
    // "File 3" is the mark of the row of 3.txt, so finding it shows that the run file was read and
    // the report put under the right name.
    EXPECT_NE(ReadFile(folder / report).find("File 3"), std::string::npos);
    const Outcome sorted = Velmora("-C '" + Utf8(folder) + "' sort");
    EXPECT_EQ(sorted.status, 0) << sorted.err;
    EXPECT_EQ(ReadFile(folder / "vat02.txt"), Native("3 ;0.5 ; ; ; ; ; ;1 ;\n"));
}

// Here the folder is part of OUTPUT instead of being given to -C, and the run file stays in the
// current folder. The two failing runs then check that a message repeats the path byte for byte as
// it was given, in UTF-8.
TEST_P(VelmoraNames, WritesTheReportByAPathAndNamesItInMessages) {
    TempFolder temp;
    const fs::path folder(GetParam().folder);
    fs::create_directory(folder);
    WriteFile("3.txt", kRunFile);
    const std::string written = Utf8(folder / GetParam().report);
    const Outcome outcome = Velmora("tabulate 3 3 '" + written + "'");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(ReadFile(folder / GetParam().report).find("File 3"), std::string::npos);
    // The folder missing is never created, so the report cannot be opened there: status 2, with
    // the path in the message.
    const std::string unwritable = Utf8(folder / "missing" / GetParam().report);
    const Outcome refused = Velmora("tabulate 3 3 '" + unwritable + "'");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("velmora: " + unwritable + ": cannot be written"), std::string::npos)
        << refused.err;
    const Outcome missing = Velmora("-C '" + Utf8(folder / "missing") + "' sort");
    EXPECT_NE(missing.err.find(Utf8(folder / "missing") + ": cannot work in this folder"),
              std::string::npos)
        << missing.err;
}

// A workbook in a folder and of a name beyond ASCII, which the library opens as UTF-8 on every
// system: written whole there and nothing beside it, then known as ours and replaced.
TEST_P(VelmoraNames, WritesAWorkbookInTheFolderOfDashC) {
    TempFolder temp;
    const fs::path folder(GetParam().folder);
    const fs::path report = fs::path(GetParam().report).replace_extension(".xlsx");
    fs::create_directory(folder);
    WriteFile(folder / "3.txt", kRunFile);
    const std::string command = "-C '" + Utf8(folder) + "' tabulate 3 3 '" + Utf8(report) + "'";
    for (int run = 0; run < 2; ++run) {
        const Outcome tabulated = Velmora(command);
        EXPECT_EQ(tabulated.status, 0) << tabulated.err;
        EXPECT_EQ(tabulated.err, "");
        EXPECT_EQ(ReadFile(folder / report).substr(0, 4), std::string("PK\x03\x04", 4));
        std::vector<fs::path> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<fs::path>{"3.txt", report}));
    }
}

// The names are written as escapes so that they do not depend on how the compiler reads the source
// file's encoding. The first folder name also holds a space, which tests the quoting on the way to
// velmora.
INSTANTIATE_TEST_SUITE_P(
    BeyondAscii, VelmoraNames,
    testing::Values(PlaceNames{u8"Donn\u00e9es \u00e9t\u00e9", u8"r\u00e9sum\u00e9.txt"},
                    PlaceNames{u8"\u0394\u03b5\u03b4\u03bf\u03bc\u03ad\u03bd\u03b1",
                               u8"\u03b1\u03bd\u03b1\u03c6\u03bf\u03c1\u03ac.txt"},
                    PlaceNames{u8"\u6570\u636e", u8"\u62a5\u544a.txt"}));

// A folder of more than 300 characters: given to -C, and as the folder of the report.
TEST(Velmora, WorksInAFolderOfALongPath) {
    TempFolder temp;
    // The length is spread over three nested folders because common file systems limit a single
    // name to 255 units. The parts have 100, 100 and at least 103 characters, which with two
    // separators makes 305 before the temporary folder's own path is added. That is beyond the 260
    // characters of Windows' classic path limit.
    const fs::path folder = fs::path(std::string(100, 'a')) / std::string(100, 'b') /
                            fs::path(u8"\u6570\u636e-" + std::u8string(100, u8'c'));
    fs::create_directories(folder);
    // An assertion, since with a shorter path the rest of the test would pass without having
    // tested anything about long ones.
    ASSERT_GT(fs::absolute(folder).native().size(), 300U);
    WriteFile(folder / "3.txt", kRunFile);
    WriteFile(folder / "Testdata.txt", kTable);
    const std::string full = Utf8(fs::absolute(folder));
    const Outcome tabulated = Velmora("-C '" + full + "' tabulate 3 3 report.txt");
    EXPECT_EQ(tabulated.status, 0) << tabulated.err;
    EXPECT_NE(ReadFile(folder / "report.txt").find("File 3"), std::string::npos);
    EXPECT_EQ(Velmora("-C '" + full + "' sort").status, 0);
    EXPECT_EQ(ReadFile(folder / "vat02.txt"), Native("3 ;0.5 ; ; ; ; ; ;1 ;\n"));
    // This run file lies in the current folder, so in the next run the long path is that of the
    // output alone, without -C.
    WriteFile("4.txt", kRunFile);
    const Outcome byPath = Velmora("tabulate 4 4 '" + full + "/by-path.txt'");
    EXPECT_EQ(byPath.status, 0) << byPath.err;
    EXPECT_NE(ReadFile(folder / "by-path.txt").find("File 4"), std::string::npos);
}

#ifdef _WIN32
// The code page that the velmora under test runs with: UTF-8 by its manifest, or, for the
// copies with the manifest's code page neutralised, the system's.
TEST(Velmora, RunsWithTheCodePageOfItsManifest) {
    TempFolder temp;
    // The leading :: is needed: within a test body plain Run would name the private member
    // function of testing::Test.
    const Outcome probe =
        ::Run(CommandLineWord(ProgramUnderTest(CODE_PAGE_PROBE_EXE)), 0, StandardOutput::Read);
    // When the probe did not run, its output says nothing about code pages, so the test stops
    // here.
    ASSERT_EQ(probe.status, 0) << probe.err;
    // 65001 is Windows' number for UTF-8. For the neutralised copies the system's code page
    // differs from one machine to another, so the test asks merely that it is not this one.
    if (RunsTheNeutralisedCopies())
        EXPECT_NE(probe.out, "65001\n");
    else
        EXPECT_EQ(probe.out, "65001\n");
}
#endif

TEST(Velmora, NamesMissingAndIncompleteRunFiles) {
    TempFolder folder;
    WriteFile("1.txt", kRunFile);
    WriteFile("3.txt", "header\n1 1 1\n2 2,5 2\n");
    const Outcome outcome = Velmora("tabulate 1 3 report.txt");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(
        outcome.err,
        "velmora: 2.txt: cannot be opened: " + NoSuchFile() +
            "\n"
            "velmora: 3.txt:3: peak line 2: \"2,5\" is not a number (a decimal comma? numbers "
            "need a full stop)\n"
            "velmora: 3.txt: ends before peak line 3\n"
            "velmora: 2 of 3 run files were missing or incomplete\n");
    // Status 1 means that the job was done with problems, so there is a report; status 2 in the
    // other tests means that the job was refused or failed.
    EXPECT_TRUE(fs::exists("report.txt"));
}

// Missing run files in a row share a line; -q leaves only the summary.
TEST(Velmora, GathersRunFilesInARowWithTheSameProblem) {
    TempFolder folder;
    WriteFile("5.txt", kRunFile);
    // Only 5.txt exists, so it splits the missing files into two rows, 1 to 4 and 6 to 9. Each row
    // becomes one message with its count of 4, and the summary adds them up to 8 of 9.
    const Outcome outcome = Velmora("tabulate 1 9 report.txt");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "velmora: 1.txt to 4.txt: cannot be opened: " + NoSuchFile() +
                               " (4 files)\n"
                               "velmora: 6.txt to 9.txt: cannot be opened: " +
                               NoSuchFile() +
                               " (4 files)\n"
                               "velmora: 8 of 9 run files were missing or incomplete\n");
    for (const char* quiet : {"-q", "--quiet"}) {
        const Outcome quietly = Velmora(std::string(quiet) + " tabulate 1 9 report.txt");
        EXPECT_EQ(quietly.status, 1);
        EXPECT_EQ(quietly.err, "velmora: 8 of 9 run files were missing or incomplete\n");
    }
    // The last line stays: why nothing was written.
    const Outcome refused = Velmora("-q tabulate 1 9 missing/report.txt");
    // The refusal outranks the missing run files: status 2 instead of 1, and the summary of run
    // files is not printed.
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err,
              "velmora: missing/report.txt: cannot be written: " + NoSuchFolder() + "\n");
    // The added record has group 16, above the highest group of 15, so it is skipped. Under
    // --quiet the line that would name the record is dropped and the count stays.
    WriteFile("Testdata.txt", kTable + "1 16 3 w -18 w w w w w 0.5\n");
    const Outcome sorted = Velmora("--quiet sort");
    EXPECT_EQ(sorted.status, 1);
    EXPECT_EQ(sorted.err, "velmora: 1 of 2 records were skipped\n");
}

// START above END writes nothing: no report is made, an existing one is kept, standard output
// stays empty.
TEST(Velmora, StartAboveEndWritesNothing) {
    TempFolder folder;
    WriteFile("5.txt", kRunFile);
    WriteFile("old.txt", "my notes\n");
    for (const char* output : {"report.txt", "old.txt", "-"}) {
        SCOPED_TRACE(output);
        const Outcome outcome = Velmora(std::string("tabulate +5 1 ") + output);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err, "velmora: START 5 is above END 1: nothing was written\n");
        EXPECT_EQ(outcome.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists("report.txt"));
    EXPECT_EQ(ReadFile("old.txt"), "my notes\n");
}

// A file at the report's path before the run, and whether velmora may replace it unasked.
struct ExistingOutputCase {
    // The name becomes the last part of the test's name through the function given to
    // INSTANTIATE_TEST_SUITE_P. GoogleTest requires such names to be unique, not empty, and free
    // of blanks and punctuation.
    const char* name;
    const char* output;
    std::string content;
    bool replaced;
};

class ExistingOutput : public testing::TestWithParam<ExistingOutputCase> {};

// A file that is not a peak report is kept, unless --replace is given.
TEST_P(ExistingOutput, IsReplacedOnlyWhenAReportOrAskedTo) {
    TempFolder folder;
    WriteFile("5.txt", kRunFile);
    const ExistingOutputCase& existing = GetParam();
    WriteFile(existing.output, existing.content);
    const std::string arguments = std::string("tabulate 5 5 ") + existing.output;
    const Outcome outcome = Velmora(arguments);
    const std::string written = ReadFile(existing.output);
    // Where the file may be replaced, the plain command has already done it, and there is no
    // refusal or --replace left to test.
    if (existing.replaced) {
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.err, "");
        EXPECT_NE(written.find("File 5"), std::string::npos);
        return;
    }
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, std::string("velmora: ") + existing.output +
                               " exists and is not a peak report; nothing was written; use "
                               "--replace to replace it\n");
    // The refusal must come before the file is opened for writing, since opening it that way would
    // already have emptied it.
    EXPECT_EQ(written, existing.content);

    // The same command again, differing by --replace alone, so the option must be what changes the
    // result.
    const Outcome replacing = Velmora("--replace " + arguments);
    EXPECT_EQ(replacing.status, 0);
    EXPECT_EQ(replacing.err, "");
    EXPECT_NE(ReadFile(existing.output).find("File 5"), std::string::npos);
}

const std::string kOldReport = FixedReportHead(1, 9, "\r\n") + "               File 1";

INSTANTIATE_TEST_SUITE_P(
    Outputs, ExistingOutput,
    testing::Values(ExistingOutputCase{"Empty", "report.txt", "", true},
                    ExistingOutputCase{"Report", "report.txt", kOldReport, true},
                    ExistingOutputCase{"TheResultsTable", "Testdata.txt", kTable, false},
                    ExistingOutputCase{"ATableUnderTheReportsTitle", "table.txt",
                                       "*****     Output HPLC Data      *****\n" + kTable, false},
                    ExistingOutputCase{"RunFileOutsideTheRange", "30.txt", kRunFile, false},
                    ExistingOutputCase{"AnyText", "notes.txt", "my notes\n", false}),
    [](const testing::TestParamInfo<ExistingOutputCase>& paramInfo) {
        return paramInfo.param.name;
    });

// Jobs refused for their files, in the system's words; the refused command lines are the cases of
// UsageErrors.test.
struct RefusedCase {
    const char* name;
    const char* arguments;
    std::string message;
    // The default lets a case that runs everywhere leave this member out of its initializer.
    const char* skipped = nullptr; // why the case cannot run on this system; null where it can
};

class VelmoraRefuses : public testing::TestWithParam<RefusedCase> {};

// Each case runs in a fresh folder with one good run file, so a command line that was accepted by
// mistake would leave a report or a group file behind. The three checks at the end look for that,
// and for damage to the run file.
TEST_P(VelmoraRefuses, DoesNothing) {
    if (GetParam().skipped)
        GTEST_SKIP() << GetParam().skipped;
    TempFolder folder;
    WriteFile("5.txt", kRunFile);
    const Outcome outcome = Velmora(GetParam().arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    // The message has to occur somewhere in the output, and the whole output is printed on a
    // failure, as the case's name does not show what velmora said instead.
    EXPECT_NE(outcome.err.find(GetParam().message), std::string::npos) << outcome.err;
    EXPECT_EQ(ReadFile("5.txt"), kRunFile);
    EXPECT_FALSE(fs::exists("report.txt"));
    EXPECT_FALSE(fs::exists("vat01.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Velmora, VelmoraRefuses,
    testing::Values(
        RefusedCase{"ReportIsARunFile", "tabulate 4 6 ./5.txt",
                    "velmora: ./5.txt: is one of the run files of the range; nothing was "
                    "written\n"},
        RefusedCase{"ReportOnAFullDisk", "tabulate 5 5 /dev/full",
                    "velmora: /dev/full holds no rows of 5 to 5; no space left on device\n",
                    NotOnWindows(kNoFullDevice)},
        RefusedCase{"ReportInAMissingFolder", "tabulate 5 5 missing/report.txt",
                    "velmora: missing/report.txt: cannot be written: " + NoSuchFolder() + "\n"},
        RefusedCase{"NoTable", "sort",
                    "velmora: Testdata.txt: cannot be opened: " + NoSuchFile() + "\n"}),
    [](const testing::TestParamInfo<RefusedCase>& paramInfo) { return paramInfo.param.name; });

struct SortCase {
    const char* name;
    const char* records; // after the header line
    // The whole of standard error, compared exactly, so the order of its lines counts too.
    const char* message;
    const char* group2; // what vat02.txt then holds
};

class SortSummary : public testing::TestWithParam<SortCase> {};

TEST_P(SortSummary, EndsWithTheRecordsSkipped) {
    TempFolder folder;
    WriteFile("Testdata.txt", std::string("header\n") + GetParam().records);
    const Outcome outcome = Velmora("sort");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, GetParam().message);
    EXPECT_EQ(ReadFile("vat02.txt"), Native(GetParam().group2));
}

// The two ways to be skipped are a group above 15 and a level that is none of the six. In OneOfTwo
// the good record still reaches vat02.txt. Where no record is left, an empty group2 goes with the
// message that no group file was changed.
INSTANTIATE_TEST_SUITE_P(
    Velmora, SortSummary,
    testing::Values(
        SortCase{"OneOfTwo", "1 2 3 w -18 w w w w w 0.5\n2 16 3 w 2 w w w w w 1\n",
                 "velmora: Testdata.txt:3: record skipped: field 2 (group) is 16, outside 1 to "
                 "15\nvelmora: 1 of 2 records were skipped\n",
                 "3 ;0.5 ; ; ; ; ; ;1 ;\n"},
        SortCase{"All", "2 16 3 w 2 w w w w w 1\n2 2 3 w 7 w w w w w 1\n",
                 "velmora: Testdata.txt:2: record skipped: field 2 (group) is 16, outside 1 to "
                 "15\nvelmora: Testdata.txt:3: record skipped: field 5 (level) is 7, none of -18, "
                 "-10, -2, 2, 10 and 15\nvelmora: 2 of 2 records were skipped\nvelmora: "
                 "Testdata.txt holds no records; no group file was changed\n",
                 ""},
        SortCase{"NoRecords", "",
                 "velmora: Testdata.txt holds no records; no group file was changed\n", ""}),
    [](const testing::TestParamInfo<SortCase>& testCase) { return testCase.param.name; });

TEST(Velmora, SortChangesNoGroupFileForAMalformedTable) {
    TempFolder folder;
    WriteFile("Testdata.txt", kTable);
    EXPECT_EQ(Velmora("sort").status, 0);
    WriteFile("Testdata.txt", kTable + "2 1 3 w x w w w w w 1\n");
    const Outcome malformed = Velmora("sort");
    EXPECT_EQ(malformed.status, 2);
    EXPECT_EQ(malformed.err, "velmora: Testdata.txt:3: field 5 (level) is \"x\", which is not a "
                             "number; a record is 11 fields separated by white space, of which 1, "
                             "2 and 3 are integers and 5 and 11 numbers; no group file was "
                             "changed\n");
    EXPECT_EQ(ReadFile("vat02.txt"), Native("3 ;0.5 ; ; ; ; ; ;1 ;\n"));
}

TEST(Velmora, SortReportsAHeaderLineThatReadsAsARecord) {
    TempFolder folder;
    WriteFile("Testdata.txt", "1 2 3 w -18 w w w w w 0.5\n2 2 3 w -18 w w w w w 1\n");
    const Outcome headerless = Velmora("sort");
    EXPECT_EQ(headerless.status, 1);
    EXPECT_EQ(headerless.err, "velmora: Testdata.txt:1: skipped as the header, yet it reads as a "
                              "record; add a header line if the table has none\n");
    EXPECT_EQ(ReadFile("vat02.txt"), Native("3 ;1 ; ; ; ; ; ;2 ;\n"));
}

#ifndef _WIN32
// POSIX only: these tests close standard streams through the shell.
TEST(Velmora, RunsWithStandardStreamsClosed) {
    TempFolder folder;
    WriteFile("Testdata.txt", kTable);
    const std::string command =
        std::string("'") + VELMORA_EXE + "' tabulate 1 1 r.txt <&- >&- 2>err.txt";
    const int status = Shell(command);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFile("err.txt"), "velmora: 1.txt: cannot be opened: No such file or directory\n"
                                   "velmora: 1 of 1 run files were missing or incomplete\n");
    EXPECT_EQ(ReadFile("r.txt").substr(0, 5), "*****");
    const std::string sort = std::string("'") + VELMORA_EXE + "' sort <&- >&- 2>&-";
    EXPECT_EQ(WEXITSTATUS(Shell(sort)), 0);
    EXPECT_EQ(ReadFile("vat02.txt"), "3 ;0.5 ; ; ; ; ; ;1 ;\n");
}

#else
// Windows: Ctrl-C on the console that velmora shares. Its run files are missing, so it runs for
// long and writes rows quickly; Ctrl-C comes once the report holds rows.
TEST(Velmora, CtrlCOnAConsoleSaysWhichRowsTheReportHolds) {
    TempFolder folder;
    const Outcome outcome =
        VelmoraStoppedOnAConsole("tabulate 1 2000000000 report.txt", "report.txt", 10);
    ASSERT_EQ(outcome.status, 130) << outcome.err;
    const std::string lastLine =
        outcome.err.substr(outcome.err.rfind('\n', outcome.err.size() - 2) + 1);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lastLine, match,
                                 std::regex("velmora: report.txt holds rows 1 to ([0-9]+) of 1 to "
                                            "2000000000; to go on: velmora --resume tabulate 1 "
                                            "2000000000 report.txt\n")))
        << lastLine;
    // The report holds exactly the rows the message names, the last one whole.
    const std::string report = FromNative(ReadFile("report.txt"));
    const long rows = static_cast<long>(std::count(report.begin(), report.end(), '\n')) - 6;
    EXPECT_EQ(rows, std::stol(match[1]));
    EXPECT_EQ(report.back(), '\n');
}
#endif

#ifdef _WIN32
// The rows that text takes on a console of 80 columns.
std::size_t ConsoleRows(const std::string& text) {
    std::istringstream lines(text);
    std::size_t rows = 0;
    for (std::string line; std::getline(lines, line);)
        rows += std::max<std::size_t>(1, (line.size() + 79) / 80);
    return rows;
}

// The lines of velmora's example for folder: both commands, as cmd is to be given them.
std::string ExampleFor(const std::string& program, const std::string& folder) {
    return "  " + program + " -C \"" + folder + "\" tabulate 1 20 report.csv\n  " + program +
           " -C \"" + folder + "\" sort\n";
}

// velmora.exe as its examples name it where its folder is not on the PATH.
std::string QuotedProgram() {
    return "\"" + Utf8(fs::path(ProgramUnderTest(VELMORA_EXE)).make_preferred()) + "\"";
}

// Started from Explorer, velmora has a console of its own, which closes when it ends: without a
// command it shows a help that fits a console of 25 rows there, its commands first and then
// what to type for the folder it was started in, until a key is pressed.
TEST(Velmora, FromExplorerShowsAShortHelpUntilAKeyIsPressed) {
    TempFolder folder;
    const Outcome shown = VelmoraFromExplorer("");
    EXPECT_EQ(shown.status, 0) << shown.out;
    EXPECT_LE(ConsoleRows(shown.out), 24u) << shown.out;
    const std::size_t commands = shown.out.find("  tabulate START END OUTPUT  ");
    const std::size_t example =
        shown.out.find(ExampleFor(QuotedProgram(), Utf8(fs::current_path())));
    EXPECT_NE(commands, std::string::npos) << shown.out;
    EXPECT_NE(example, std::string::npos) << shown.out;
    EXPECT_LT(commands, example);
    EXPECT_TRUE(shown.out.ends_with("\nPress any key to close this window.\n")) << shown.out;
}

// A folder dropped on velmora.exe, or a file (of its folder), is answered with the commands to
// type for that folder, quoted for cmd: a drive's root keeps its closing quote.
TEST(Velmora, FromExplorerAnswersADroppedFolderWithWhatToType) {
    TempFolder folder;
    fs::create_directory("run 42");
    WriteFile("run 42/5.txt", kRunFile);
    const std::string runs = Utf8(fs::current_path() / "run 42");
    for (const auto& [dropped, shownFolder] :
         {std::pair{runs, runs}, std::pair{runs + "\\5.txt", runs},
          std::pair{std::string("C:\\"), std::string("C:\\\\")}}) {
        const Outcome shown = VelmoraFromExplorer("'" + dropped + "'");
        EXPECT_EQ(shown.status, 0) << dropped << ": " << shown.out;
        EXPECT_LE(ConsoleRows(shown.out), 24u) << shown.out;
        EXPECT_NE(shown.out.find(ExampleFor(QuotedProgram(), shownFolder)), std::string::npos)
            << dropped << ": " << shown.out;
    }
    EXPECT_FALSE(fs::exists("run 42/report.csv"));
}

// Where the PATH holds velmora's folder, its examples call it by its name.
TEST(Velmora, FromExplorerNamesVelmoraAsThePathFindsIt) {
    TempFolder folder;
    const std::wstring path = _wgetenv(L"PATH") ? _wgetenv(L"PATH") : L"";
    const fs::path program = fs::path(ProgramUnderTest(VELMORA_EXE)).make_preferred();
    SetEnvironmentVariableW(
        L"PATH", (L"C:\\Other;\"" + program.parent_path().native() + L"\\\";" + path).c_str());
    const Outcome shown = VelmoraFromExplorer("");
    SetEnvironmentVariableW(L"PATH", path.c_str());
    EXPECT_NE(shown.out.find(ExampleFor("velmora", Utf8(fs::current_path()))), std::string::npos)
        << shown.out;
}

// On a console of its own, a command that ends with a status other than 0 keeps its messages
// there until a key is pressed; one that ends with 0 waits for nobody, nor does any command on
// a hidden console, as a scheduled task's is.
TEST(Velmora, FromExplorerWaitsForAKeyAfterAFailure) {
    TempFolder folder;
    const Outcome failed = VelmoraFromExplorer("tabulate 1 x report.txt");
    EXPECT_EQ(failed.status, 2);
    EXPECT_EQ(failed.out,
              "velmora: END: 'x' is not a valid integer value.\n\nPress any key to close this "
              "window.\n");
    const Outcome hidden = ::Run(VelmoraCommandLine("tabulate 1 x report.txt"), CREATE_NEW_CONSOLE,
                                 StandardOutput::Read);
    EXPECT_EQ(hidden.status, 2);
    EXPECT_EQ(hidden.out.find("Press any key"), std::string::npos) << hidden.out;
    const Outcome run =
        ::Run(VelmoraCommandLine("--version"), CREATE_NEW_CONSOLE, StandardOutput::Read);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.find("Press any key"), std::string::npos) << run.out;
}
#endif

// Reports and folders that Windows takes for devices, refused before anything is made, on
// every system: the folder holds what it held.
struct DeviceNameCase {
    const char* name;
    const char* arguments;
    const char* message;
};

class VelmoraDeviceNames : public testing::TestWithParam<DeviceNameCase> {};

TEST_P(VelmoraDeviceNames, AreRefusedBeforeAnythingIsWritten) {
    TempFolder folder;
    WriteFile("5.txt", kRunFile);
    WriteFile("Testdata.txt", kTable);
    std::vector<std::string> expected = {"./5.txt", "./Testdata.txt"};
#ifndef _WIN32
    // Only here can the folder be made, with a table to sort.
    fs::create_directory("aux");
    WriteFile("aux/Testdata.txt", kTable);
    expected.insert(expected.end(), {"./aux", "./aux/Testdata.txt"});
#endif
    const Outcome outcome = Velmora(GetParam().arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, std::string("velmora: ") + GetParam().message + "\n");
    std::vector<std::string> held;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator("."))
        held.push_back(entry.path().generic_string());
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Velmora, VelmoraDeviceNames,
    testing::Values(
        DeviceNameCase{"Aux", "tabulate 1 5 aux.txt",
                       "aux.txt: cannot be written: Windows takes the name 'aux.txt' for its "
                       "device AUX, not a file or folder; choose another name, such as "
                       "'aux-1.txt'"},
        DeviceNameCase{"NulWithExtension", "tabulate 1 5 NUL.csv",
                       "NUL.csv: cannot be written: Windows takes the name 'NUL.csv' for its "
                       "device NUL, not a file or folder; choose another name, such as "
                       "'NUL-1.csv'"},
        DeviceNameCase{"ConInAFolder", "--format tsv tabulate 1 5 aux/Con.tsv",
                       "aux/Con.tsv: cannot be written: Windows takes the name 'aux' for its "
                       "device AUX, not a file or folder; choose another name, such as 'aux-1'"},
        DeviceNameCase{"Com1", "tabulate 5 5 com1.txt",
                       "com1.txt: cannot be written: Windows takes the name 'com1.txt' for its "
                       "device COM1, not a file or folder; choose another name, such as "
                       "'com1-1.txt'"},
        DeviceNameCase{"Lpt1WithDots", "tabulate 5 5 lpt1.csv..",
                       "lpt1.csv..: cannot be written: Windows takes the name 'lpt1.csv..' for "
                       "its device LPT1, not a file or folder; choose another name, such as "
                       "'lpt1-1.csv'"},
        DeviceNameCase{"FolderOfTheSort", "-C aux sort",
                       "aux: cannot work in this folder: Windows takes the name 'aux' for its "
                       "device AUX, not a file or folder; choose another name, such as 'aux-1'"}),
    [](const testing::TestParamInfo<DeviceNameCase>& tested) { return tested.param.name; });

// The null device by its name: written to as it is today, with no refusal.
TEST(Velmora, WritesTheReportToNulAlone) {
    TempFolder folder;
    WriteFile("5.txt", kRunFile);
    const Outcome outcome = Velmora("tabulate 5 5 NUL");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
}

// Standard output that the runner sends to a run file of the range under another name (a hard
// link of it), which the runner empties as a shell's ">" does: velmora writes nothing there.
TEST(Velmora, NeverWritesTheReportOverARunFileThroughStandardOutput) {
    TempFolder folder;
    WriteFile("3.txt", kRunFile);
    // The runner empties an existing velmora.out instead of making a new file, so 3.txt is emptied
    // as well, being the same file. When the runner removes velmora.out afterwards, just the link
    // goes.
    fs::create_hard_link("3.txt", "velmora.out"); // where the runner sends standard output
    const Outcome outcome = Velmora("tabulate 1 5 -");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "velmora: standard output: is one of the run files of the range; "
                           "nothing was written\n");
    // velmora.out and 3.txt share their content, so an empty output also shows that nothing was
    // added to the run file.
    EXPECT_EQ(outcome.out, "");
}

// What would go to a closed standard output would be lost: velmora refuses it.
TEST(Velmora, RefusesToWriteToAClosedStandardOutput) {
    TempFolder folder;
    WriteFile("1.txt", kRunFile);
    // The texts of --help and --version are output just as a report is, so they are refused in the
    // same way instead of ending with status 0 and nothing shown.
    for (const char* arguments : {"tabulate 1 1 -", "--help", "--version"}) {
        const Outcome outcome = Velmora(arguments, StandardOutput::Closed);
        EXPECT_EQ(outcome.status, 2) << arguments;
        EXPECT_EQ(outcome.err, "velmora: standard output is closed\n") << arguments;
    }
}

// A report to standard output whose reader closes it early (| head) ends the job without a
// word, with the status a shell gives a program that SIGPIPE ended; so too where SIGPIPE is
// ignored, and on Windows, which has no such signal.
TEST(Velmora, EndsQuietlyWhenTheReaderClosesStandardOutput) {
    TempFolder folder;
    for (int index = 1; index <= 2000; ++index)
        WriteFile(std::to_string(index) + ".txt", kRunFile);
    for (const char* arguments : {"tabulate 1 2000 -", "--format csv tabulate 1 2000 -"}) {
        const Outcome outcome = Velmora(arguments, StandardOutput::ClosedByReader);
        EXPECT_EQ(outcome.status, 141) << arguments;
        EXPECT_EQ(outcome.err, "") << arguments;
    }
#ifndef _WIN32
    Shell(std::string("{ trap '' PIPE; '") + VELMORA_EXE +
          "' tabulate 1 2000 - 2>err.txt; echo $? >status.txt; } | head -c 1 >/dev/null");
    EXPECT_EQ(ReadFile("status.txt"), "141\n");
    EXPECT_EQ(ReadFile("err.txt"), "");
#endif
}

TEST(Velmora, PrintsHelpAndVersionOnStandardOutput) {
    TempFolder folder;
    const Outcome help = Velmora("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_NE(help.out.find("tabulate START END OUTPUT"), std::string::npos);
    EXPECT_NE(help.out.find("-C DIR"), std::string::npos);
    EXPECT_NE(help.out.find("-j, --jobs N"), std::string::npos);
    for (const char* jargon : {"REQUIRED", "TEXT", "SUBCOMMAND", "[OPTIONS]"})
        EXPECT_EQ(help.out.find(jargon), std::string::npos) << jargon;
    std::vector<const char*> same = {"help", "-h", "sort --help", "tabulate -h 1", "help help"};
#ifdef _WIN32
    same.insert(same.end(), {"/?", "sort /?", "tabulate 1 /? 5"}); // as Windows' own commands
#endif
    for (const char* arguments : same)
        EXPECT_EQ(Velmora(arguments).out, help.out) << arguments;
    // An 80-column console wraps a line of 80 characters. Every form stands on a usage line of
    // its own, as help2man takes them into the manual page's SYNOPSIS.
    std::istringstream lines(FromNative(help.out));
    std::vector<std::string> forms;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 79u) << line;
        if (line.rfind(forms.empty() ? "Usage: velmora " : "   or: velmora ", 0) == 0)
            forms.push_back(line);
    }
    ASSERT_EQ(forms.size(), 4u) << help.out;
    EXPECT_EQ(forms[0],
              "Usage: velmora [-C DIR] [-j N] [--format F] [-q] tabulate START END OUTPUT");
    EXPECT_EQ(forms[1],
              "   or: velmora [-C DIR] [-j N] [--format F] [-q] summary START END OUTPUT");
    EXPECT_EQ(forms[2], "   or: velmora [-C DIR] [-q] sort");
    EXPECT_EQ(forms[3], "   or: velmora help | --help | --version");
    const Outcome version = Velmora("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "velmora " VELMORA_VERSION "\n");
}

// The options that tabulate takes, as the help lists them, in one column wrapped within 77.
const char* const kTabulateOptions =
    "  -C DIR          work in DIR as the current directory\n"
    "  -j, --jobs N    read N run files at once (default 32; 1: one after another)\n"
    "  --format F      write the report as fixed (the fixed-width report), csv,\n"
    "                  tsv, long (CSV, a row per run and peak) or xlsx (a\n"
    "                  workbook); without it an OUTPUT ending in .csv, .tsv or\n"
    "                  .xlsx picks that format (summary: its OUTPUT's format, long\n"
    "                  as csv)\n"
    "  --replace       let OUTPUT replace a file that is not a peak report (a\n"
    "                  summary: not a summary)\n"
    "  --summary FILE  write the summary too, from the same reading: each peak's\n"
    "                  figures, limits and the runs outside them (.csv or .tsv:\n"
    "                  that format)\n"
    "  --chart FILE    write the trend chart of the summary's figures too, as SVG:\n"
    "                  each peak's values across the runs with their limits\n"
    "  --limits FILE   judge the runs against the means and SDs of the earlier\n"
    "                  summary FILE instead of the range's own\n"
    "  --max-rsd P     name on standard error each series whose %RSD is above P,\n"
    "                  and end with status 3\n"
    "  --follow        write each row as soon as its run file is complete, waiting\n"
    "                  for the run files that the instrument is still to write,\n"
    "                  until END; a workbook OUTPUT is put in its place, whole,\n"
    "                  with the rows so far, each time it waits\n"
    "  --settle SEC    with --follow: take a run file as complete once it reads\n"
    "                  whole and its size and time have stayed the same for SEC\n"
    "                  seconds (default 2)\n"
    "  --idle MIN      with --follow: end with status 1 once no run file has\n"
    "                  become complete for MIN minutes (default: wait until END)\n"
    "  --resume        keep the rows of OUTPUT, a report of this range and format\n"
    "                  that a stop cut short, and go on after them\n"
    "  -q, --quiet     write only the summary and the last line on standard error\n";

// Every option in one list, each text in one column and wrapped within 77 columns.
TEST(Velmora, ListsEveryOptionInTheHelp) {
    TempFolder folder;
    const std::string help = FromNative(Velmora("--help").out);
#ifdef _WIN32
    const char* const helpLine = "  -h, --help, /?  show this help (-? and /help too)\n";
#else
    const char* const helpLine = "  -h, --help      show this help\n";
#endif
    const std::string options = std::string("Options, anywhere on the line:\n") + kTabulateOptions +
                                helpLine +
                                "  --version       show the version\n"
                                "\n";
    EXPECT_NE(help.find("\n\n" + options + "START and END are integers"), std::string::npos)
        << help;
}

// The help of one command: its usage line and the options it takes, nothing else.
TEST(Velmora, PrintsTheHelpOfACommand) {
    TempFolder folder;
    const Outcome tabulate = Velmora("help tabulate");
    EXPECT_EQ(tabulate.status, 0);
    EXPECT_EQ(tabulate.err, "");
    EXPECT_EQ(FromNative(tabulate.out),
              "Usage: velmora [-C DIR] [-j N] [--format F] [-q] tabulate START END OUTPUT\n"
              "\n"
              "Options, anywhere on the line:\n" +
                  std::string(kTabulateOptions));
    EXPECT_EQ(FromNative(Velmora("help summary").out),
              "Usage: velmora [-C DIR] [-j N] [--format F] [-q] summary START END OUTPUT\n"
              "\n"
              "Options, anywhere on the line:\n"
              "  -C DIR         work in DIR as the current directory\n"
              "  -j, --jobs N   read N run files at once (default 32; 1: one after another)\n"
              "  --format F     write the report as fixed (the fixed-width report), csv,\n"
              "                 tsv, long (CSV, a row per run and peak) or xlsx (a\n"
              "                 workbook); without it an OUTPUT ending in .csv, .tsv or\n"
              "                 .xlsx picks that format (summary: its OUTPUT's format, long\n"
              "                 as csv)\n"
              "  --replace      let OUTPUT replace a file that is not a peak report (a\n"
              "                 summary: not a summary)\n"
              "  --chart FILE   write the trend chart of the summary's figures too, as SVG:\n"
              "                 each peak's values across the runs with their limits\n"
              "  --limits FILE  judge the runs against the means and SDs of the earlier\n"
              "                 summary FILE instead of the range's own\n"
              "  --max-rsd P    name on standard error each series whose %RSD is above P,\n"
              "                 and end with status 3\n"
              "  -q, --quiet    write only the summary and the last line on standard error\n");
    const Outcome sort = Velmora("help sort");
    EXPECT_EQ(sort.status, 0);
    EXPECT_EQ(FromNative(sort.out),
              "Usage: velmora [-C DIR] [-q] sort\n"
              "\n"
              "Options, anywhere on the line:\n"
              "  -C DIR       work in DIR as the current directory\n"
              "  -q, --quiet  write only the summary and the last line on standard error\n");
    EXPECT_EQ(Velmora("help sort", StandardOutput::Closed).status, 2);
}

// On Windows commands and options are taken in any case, and "-?", "/?" and "/help" ask for
// the help, as of Windows' own commands; elsewhere they are as they stand. Format names are
// taken in any case everywhere, as an OUTPUT's extension is.
TEST(Velmora, TakesWordsAsItsSystemsUsersTypeThem) {
    TempFolder folder;
    WriteFile("5.txt", kRunFile);
    WriteFile("Testdata.txt", kTable);
    const std::string help = Velmora("--help").out;
    for (const auto& [typed, format] :
         {std::pair{"CSV", "csv"}, std::pair{"Tsv", "tsv"}, std::pair{"LONG", "long"}}) {
        EXPECT_EQ(Velmora(std::string("--format ") + typed + " tabulate 5 5 typed.txt").status, 0);
        EXPECT_EQ(Velmora(std::string("--format ") + format + " tabulate 5 5 named.txt").status, 0);
        EXPECT_EQ(ReadFile("typed.txt"), ReadFile("named.txt")) << typed;
        EXPECT_NE(ReadFile("typed.txt").substr(0, 5), "*****") << typed;
    }
#ifdef _WIN32
    EXPECT_EQ(Velmora("Sort").status, 0);
    EXPECT_EQ(Velmora("TABULATE 5 5 report.txt").status, 0);
    EXPECT_EQ(Velmora("--FORMAT CSV tabulate 5 5 table.txt -Q").status, 0);
    EXPECT_EQ(ReadFile("table.txt").substr(0, 4), "Run,");
    for (const char* asking : {"-?", "/?", "/help", "/HELP", "--Help", "HELP"})
        EXPECT_EQ(Velmora(asking).out, help) << asking;
    EXPECT_EQ(Velmora("HELP Sort").out, Velmora("help sort").out);
    EXPECT_NE(help.find("Ctrl-Break"), std::string::npos);
    EXPECT_EQ(help.find("SIGTERM"), std::string::npos);
    // What the C runtime makes of -C "C:\Data\" sort: one argument ending in a double quote.
    const Outcome quoted = Velmora("-C 'C:\\Data\" sort'");
    EXPECT_EQ(quoted.status, 2);
    EXPECT_EQ(quoted.err,
              "velmora: no command given; try 'velmora --help'; 'C:\\Data\" sort' holds a double "
              "quote: a backslash before a closing quote keeps it, so end a quoted folder "
              "without its last backslash (\"C:\\Data\")\n");
#else
    EXPECT_EQ(Velmora("Sort").err, "velmora: 'Sort' is not a command; try 'velmora --help'\n");
    EXPECT_EQ(Velmora("-?").err, "velmora: '-?' is not an option; try 'velmora --help'\n");
    EXPECT_NE(help.find("SIGTERM"), std::string::npos);
#endif
}

TEST(Velmora, TakesOptionsAnywhere) {
    TempFolder folder;
    fs::create_directories("a/runs");
    WriteFile("a/runs/-1.txt", kRunFile);
    WriteFile("a/runs/Testdata.txt", kTable);
    // A second -C counts from the folder of the first, so a and then runs leads to a/runs. The
    // second is also written without a blank before its value.
    EXPECT_EQ(Velmora("sort -C a -Cruns").status, 0);
    EXPECT_EQ(ReadFile("a/runs/vat02.txt"), Native("3 ;0.5 ; ; ; ; ; ;1 ;\n"));
    EXPECT_EQ(Velmora("tabulate -1 -C a/runs -1 report.txt").status, 0);
    EXPECT_TRUE(fs::exists("a/runs/report.txt"));
    // After -- nothing is an option any more, which is what lets OUTPUT begin with a dash.
    EXPECT_EQ(Velmora("-C a/runs tabulate -- -1 -1 -report.txt").status, 0);
    EXPECT_TRUE(fs::exists("a/runs/-report.txt"));
}

// However many run files are read at once, the report, the problems and their order are those
// of reading one after the other.
TEST(Velmora, ReadsAsManyRunFilesAtOnceAsDashJSays) {
    // The files repeat in threes: 1, 4, 7 are whole, 2, 5, 8 have an x for a number, and 3, 6, 9
    // are missing. Neighbours thus never share a problem, and a result delivered out of turn would
    // show in the messages.
    TempFolder folder;
    for (int index = 1; index <= 120; ++index)
        if (index % 3 != 0)
            WriteFile(std::to_string(index) + ".txt", index % 3 == 1 ? kRunFile : "h\n1 x 1\n");
    const Outcome inTurn = Velmora("-j 1 tabulate 1 120 report.txt");
    EXPECT_EQ(inTurn.status, 1);
    // Read before the loop, whose runs all write to the same report.txt; they may do so without
    // --replace because it holds a peak report.
    const std::string report = ReadFile("report.txt");
    // The empty string leaves the number of jobs to velmora's default, and 256 is the largest
    // allowed, more than there are files to read.
    for (const char* jobs : {"-j2", "--jobs 7", "--jobs=256", "-j 32", ""}) {
        const Outcome pooled = Velmora(std::string(jobs) + " tabulate 1 120 report.txt");
        EXPECT_EQ(pooled.status, 1) << jobs;
        EXPECT_EQ(pooled.err, inTurn.err) << jobs;
        // Compared inside EXPECT_TRUE so that a failure does not print two whole reports.
        EXPECT_TRUE(ReadFile("report.txt") == report) << jobs;
    }
    EXPECT_EQ(Velmora("tabulate 1 120 - -j 5").out, Velmora("tabulate 1 120 - -j 1").out);
}

TEST(Velmora, WritesTheReportToStandardOutputForADash) {
    TempFolder folder;
    WriteFile("5.txt", kRunFile);
    EXPECT_EQ(Velmora("tabulate 5 6 report.txt").status, 1);
    const Outcome outcome = Velmora("tabulate 5 6 -");
    EXPECT_EQ(outcome.status, 1);
    // The same lines as in the file (whose line ends on Windows depend on how the standard
    // output was opened).
    EXPECT_EQ(FromNative(outcome.out), FromNative(ReadFile("report.txt")));
    // The problems go to standard error, so they cannot mix with the report on standard output.
    EXPECT_EQ(outcome.err, "velmora: 6.txt: cannot be opened: " + NoSuchFile() +
                               "\n"
                               "velmora: 1 of 2 run files were missing or incomplete\n");
    EXPECT_FALSE(fs::exists("-"));
}

// The table formats, by --format or by OUTPUT's name; to standard output a CSV keeps its CR LF
// line ends on every system, never CR CR LF.
// A table's Problem column holds what velmora prints of each run file, without its prefix: in
// each format, for a run file missing, one incomplete, and one read whole (an empty cell).
TEST(Velmora, GivesEachRowOfATableTheProblemItPrints) {
    TempFolder folder;
    WriteFile("5.txt", kRunFile);
    WriteFile("7.txt", "header\n1 1 1\n2 x 2\n");
    const Outcome csv = Velmora("--format csv tabulate 4 7 -");
    EXPECT_EQ(csv.status, 1);
    std::istringstream printed(csv.err);
    std::vector<std::string> problems;
    for (std::string line; std::getline(printed, line);)
        problems.push_back(line.substr(std::string("velmora: ").size()));
    ASSERT_EQ(problems.size(), 5u) << csv.err;
    EXPECT_EQ(problems[0], "4.txt: cannot be opened: " + NoSuchFile());
    EXPECT_EQ(problems[1], "6.txt: cannot be opened: " + NoSuchFile());
    EXPECT_EQ(problems[2], "7.txt:3: peak line 2: \"x\" is not a number");
    EXPECT_EQ(problems[3], "7.txt: ends before peak line 3");
    const std::string empty = std::string(16, ',');
    const std::string rows = csv.out.substr(csv.out.find('\n') + 1);
    EXPECT_EQ(rows,
              FromNative("4" + empty + "," + problems[0] +
                         "\r\n5,1,1,2,2,3,3,4,4,5,5,6,6,7,7,8,8,\r\n6" + empty + "," + problems[1] +
                         "\r\n7,1,1,,2,,,,,,,,,,,,,\"7.txt:3: peak line 2: \"\"x\"\" is not "
                         "a number; 7.txt: ends before peak line 3\"\r\n"));
    const Outcome longForm = Velmora("--format long tabulate 4 4 -");
    EXPECT_EQ(longForm.out,
              FromNative("Run,Peak,Retention time,Area,Problem\r\n4,,,," + problems[0] + "\r\n"));
}

TEST(Velmora, WritesTheFormatAskedForOrPickedByTheName) {
    TempFolder folder;
    WriteFile("5.txt", kRunFile);
    const std::string csv = "Run,Peak 1 retention time,Peak 1 area,Peak 2 retention time,Peak 2 "
                            "area,Peak 3 retention time,Peak 3 area,Peak 4 retention time,Peak 4 "
                            "area,Peak 5 retention time,Peak 5 area,Peak 6 retention time,Peak 6 "
                            "area,Peak 7 retention time,Peak 7 area,Peak 8 retention time,Peak 8 "
                            "area,Problem\r\n5,1,1,2,2,3,3,4,4,5,5,6,6,7,7,8,8,\r\n";
    EXPECT_EQ(Velmora("tabulate 5 5 report.CSV").status, 0);
    EXPECT_EQ(ReadFile("report.CSV"), csv);
    // The runner reads standard output as text (FromNative on Windows): CR CR LF would show.
    EXPECT_EQ(Velmora("--format csv tabulate 5 5 -").out, FromNative(csv));
    EXPECT_EQ(Velmora("tabulate --format=csv 5 5 table.txt").status, 0);
    EXPECT_EQ(ReadFile("table.txt"), csv);
    std::string tsv = csv;
    std::replace(tsv.begin(), tsv.end(), ',', '\t');
    tsv.erase(std::remove(tsv.begin(), tsv.end(), '\r'), tsv.end());
    EXPECT_EQ(Velmora("tabulate 5 5 report.tsv").status, 0);
    EXPECT_EQ(FromNative(ReadFile("report.tsv")), tsv);
    const Outcome longForm = Velmora("--format long tabulate 5 5 -");
    const std::string longStart =
        "Run,Peak,Retention time,Area,Problem\r\n5,1,1,1,\r\n5,2,2,2,\r\n";
    EXPECT_EQ(longForm.out.substr(0, FromNative(longStart).size()), FromNative(longStart));
    // --format fixed keeps a name ending in .csv from choosing.
    EXPECT_EQ(Velmora("--format fixed tabulate 5 5 fixed.csv").status, 0);
    EXPECT_EQ(ReadFile("fixed.csv").substr(0, 37), "*****     Output HPLC Data      *****");
}

TEST(Velmora, FailsWhenNoGroupFileCanBeWritten) {
    TempFolder folder;
    WriteFile("Testdata.txt", kTable);
    // A folder in the place of each of the 15 group files, with the number in two digits as in
    // vat09.txt and vat10.txt. This blocks writing whatever the user's rights are, which file
    // permissions would not do for an administrator. The message names the first of them and no
    // others.
    for (int group = 1; group <= 15; ++group)
        fs::create_directory((group < 10 ? "vat0" : "vat") + std::to_string(group) + ".txt");
    const Outcome outcome = Velmora("sort");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err,
              "velmora: vat01.txt: cannot be written: a folder has its name; no group file was "
              "changed\n");
}

} // namespace
