// velmora tabulate --follow, which writes each row once its run file is complete, and --resume,
// which goes on with a report that a stop or an idle end left.
#include "VelmoraRunner.h"
#include "tests/support/RunFiles.h"
#include "tests/support/SystemReasons.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The run file of the tests with the area of peak 1 given.
std::string RunFileWithArea(const std::string& area) {
    return "header\n1 1 " + area + "\n" + kEightPeakLines.substr(kEightPeakLines.find('\n') + 1);
}

// velmora started with arguments, while the test goes on; Wait gives its outcome.
class Following {
  public:
    explicit Following(const std::string& arguments)
        : outcome(std::async(std::launch::async, [arguments] { return Velmora(arguments); })) {}
    Outcome Wait() { return outcome.get(); }

  private:
    std::future<Outcome> outcome;
};

// The report that velmora writes of the run files as they are now, from one reading.
std::string ReportOfTheRunFiles(const std::string& arguments, const std::string& report) {
    const Outcome outcome = Velmora(arguments);
    EXPECT_LE(outcome.status, 1) << outcome.err;
    return ReadFile(report);
}

// The words of command as a shell splits them, for a command of words without quotes.
std::string WithoutProgram(const std::string& command) {
    const std::string program = "velmora ";
    EXPECT_EQ(command.compare(0, program.size(), program), 0) << command;
    return command.substr(program.size());
}

// A sequence written while velmora follows it: each row as its run file becomes complete,
// none of a run file still being written, and in the end the report and summary that one
// reading of the whole sequence gives, byte for byte.
TEST(VelmoraFollow, WritesEachRowOnceItsRunFileIsComplete) {
    TempFolder folder;
    WriteFile("1.txt", RunFileWithArea("10"));
    Following job("tabulate --follow --settle 0.2 1 3 report.csv --summary s.csv --chart c.svg");
    ASSERT_TRUE(WaitUntil([] { return LineCount("report.csv") == 2; }));
    // The summary stands for the row written while the report waits.
    ASSERT_TRUE(WaitUntil([] { return fs::exists("s.csv") && fs::exists("c.svg"); }));
    // Half written: a header and three peak lines.
    const std::string second = RunFileWithArea("11");
    WriteFile("2.txt", second.substr(0, second.find("4 4 4")));
    std::this_thread::sleep_for(1500ms); // long past the settle time: still no row of it
    EXPECT_EQ(LineCount("report.csv"), 2u);
    WriteFile("2.txt", second);
    ASSERT_TRUE(WaitUntil([] { return LineCount("report.csv") == 3; }));
    WriteFile("3.txt", RunFileWithArea("12"));
    const Outcome outcome = job.Wait();
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const std::string followed = ReadFile("report.csv");
    const std::string summary = ReadFile("s.csv");
    const std::string chart = ReadFile("c.svg");
    EXPECT_EQ(followed, ReportOfTheRunFiles("tabulate 1 3 whole.csv --summary s.csv --chart c.svg",
                                            "whole.csv"));
    EXPECT_EQ(summary, ReadFile("s.csv"));
    EXPECT_EQ(chart, ReadFile("c.svg"));
}

// A run file still missing, or still incomplete, once a later one is complete was skipped by
// the instrument: its row is written with its problem, and the report goes on.
TEST(VelmoraFollow, WritesTheRowOfASkippedRunFileWithItsProblem) {
    struct Case {
        const char* name;
        const char* content; // of 2.txt; nullptr: missing
        const char* problem; // the missing one's ends with the system's reason
    };
    const Case cases[] = {
        {"missing", nullptr, "2.txt: cannot be opened: "},
        {"incomplete", "header\n1 1 1\n", "2.txt: ends before peak line 2"},
    };
    for (const Case& skipped : cases) {
        SCOPED_TRACE(skipped.name);
        TempFolder folder;
        WriteFile("1.txt", kRunFile);
        if (skipped.content)
            WriteFile("2.txt", skipped.content);
        Following job("tabulate --follow --settle 0.1 1 3 report.txt");
        ASSERT_TRUE(WaitUntil([] { return LineCount("report.txt") == 7; }));
        WriteFile("3.txt", kRunFile);
        const Outcome outcome = job.Wait();
        EXPECT_EQ(outcome.status, 1);
        const std::string problem =
            std::string(skipped.problem) + (skipped.content ? "" : NoSuchFile());
        EXPECT_EQ(outcome.err, "velmora: " + problem +
                                   "\nvelmora: 1 of 3 run files were missing or incomplete\n");
        EXPECT_EQ(ReadFile("report.txt"),
                  ReportOfTheRunFiles("tabulate 1 3 whole.txt", "whole.txt"));
    }
}

// With no new complete run file over --idle, the report ends on its last whole row, a line
// names the rows and the run file waited for with the command that goes on, and that command,
// once the run files are there, makes the report that one reading of them makes.
TEST(VelmoraFollow, EndsAfterTheIdleTimeAndTheCommandItNamesGoesOn) {
    TempFolder folder;
    WriteFile("1.txt", RunFileWithArea("10"));
    WriteFile("2.txt", RunFileWithArea("20"));
    const Outcome idle =
        Velmora("tabulate --follow --settle 0.1 --idle 0.01 1 4 report.csv --summary s.csv");
    EXPECT_EQ(idle.status, 1);
    const std::string goOn = "velmora --resume tabulate --follow --settle 0.1 --idle 0.01 1 4 "
                             "report.csv --summary s.csv";
    EXPECT_EQ(idle.err, "velmora: 3.txt was not complete within --idle 0.01 minutes; report.csv "
                        "holds rows 1 to 2 of 1 to 4; s.csv holds their figures; to go on: " +
                            goOn + "\n");
    EXPECT_EQ(LineCount("report.csv"), 3u);
    EXPECT_NE(ReadFile("s.csv").find("\r\n1,retention time,2,0,"), std::string::npos)
        << ReadFile("s.csv");
    WriteFile("3.txt", RunFileWithArea("30"));
    WriteFile("4.txt", RunFileWithArea("40"));
    const Outcome resumed = Velmora(WithoutProgram(goOn));
    EXPECT_EQ(resumed.status, 0) << resumed.err;
    const std::string report = ReadFile("report.csv");
    const std::string summary = ReadFile("s.csv");
    EXPECT_EQ(report, ReportOfTheRunFiles("tabulate 1 4 whole.csv --summary s.csv", "whole.csv"));
    EXPECT_EQ(summary, ReadFile("s.csv"));
}

// With limits, each run outside the action limits, and each series whose %RSD goes above
// --max-rsd, is said as its row is written, before the next row.
TEST(VelmoraFollow, SaysARunOutsideTheLimitsAsItsRowIsWritten) {
    TempFolder folder;
    for (int index = 1; index <= 4; ++index)
        WriteFile(std::to_string(index) + ".txt", RunFileWithArea(index % 2 ? "10" : "10.2"));
    ASSERT_EQ(Velmora("summary 1 4 reference.csv").status, 0);
    WriteFile("5.txt", RunFileWithArea("30"));
    WriteFile("6.txt", RunFileWithArea("10"));
    const Outcome outcome = Velmora("tabulate --follow --settle 0 5 6 report.txt --summary s.csv "
                                    "--limits reference.csv --max-rsd 5");
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find("velmora: peak 1 area: %RSD")),
              "velmora: 5.txt: peak 1 area 30 is outside the action limits (+172.339 SD)\n"
              "velmora: 6.txt: peak 1 area: %RSD 70.7107 is above --max-rsd 5\n")
        << outcome.err;
}

// --resume keeps a report of the same range and format that ends on a whole row and writes
// the rows after it: the report and the summary (of every row, its run files read again) are
// those that one reading of the range gives, in every format.
TEST(VelmoraFollow, ResumeGoesOnAfterTheRowsKept) {
    struct Case {
        const char* report;
        const char* format;
        std::size_t headLines;
        std::size_t linesPerRun;
    };
    const Case cases[] = {{"report.txt", "fixed", 6, 1},
                          {"report.csv", "csv", 1, 1},
                          {"report.tsv", "tsv", 1, 1},
                          {"report.csv", "long", 1, 8}};
    for (const Case& resumed : cases) {
        SCOPED_TRACE(resumed.format);
        TempFolder folder;
        for (int index = 1; index <= 5; ++index)
            if (index != 3) // missing: one row in a long table, too
                WriteFile(std::to_string(index) + ".txt", RunFileWithArea(std::to_string(index)));
        const std::string format = std::string(" --format ") + resumed.format + " ";
        const std::string whole = ReportOfTheRunFiles(
            "tabulate" + format + "1 5 " + resumed.report + " --summary s.txt", resumed.report);
        const std::string wholeSummary = ReadFile("s.txt");
        for (const std::size_t kept : {std::size_t{0}, std::size_t{2}, std::size_t{5}}) {
            SCOPED_TRACE(kept);
            // The head and the rows of the runs kept (run 3, missing, has one row).
            std::size_t lines = resumed.headLines;
            for (std::size_t run = 1; run <= kept; ++run)
                lines += run == 3 ? 1 : resumed.linesPerRun;
            std::size_t end = 0;
            for (std::size_t line = 0; line < lines; ++line)
                end = whole.find('\n', end) + 1;
            WriteFile(resumed.report, whole.substr(0, end));
            fs::remove("s.txt");
            const Outcome outcome = Velmora("tabulate --resume" + format + "1 5 " + resumed.report +
                                            " --summary s.txt");
            EXPECT_EQ(outcome.status, kept < 3 ? 1 : 0) << outcome.err;
            EXPECT_EQ(ReadFile(resumed.report), whole);
            EXPECT_EQ(ReadFile("s.txt"), wholeSummary);
        }
    }
}

// Anything but a report of the same range and format that ends on a whole row is refused, and
// kept as it was.
TEST(VelmoraFollow, ResumeRefusesAnythingElse) {
    struct Case {
        const char* name;
        const char* made;    // what makes the report
        std::size_t cut;     // bytes cut off its end
        const char* resumed; // the resuming command's own words
        const char* refusal; // after "velmora: "
    };
    const Case cases[] = {
        {"another range", "tabulate 1 2 report.txt", 0, "1 3 report.txt",
         "report.txt is the report of 1 to 2, not of 1 to 3"},
        {"another format", "tabulate 1 3 report.csv", 0, "--format tsv 1 3 report.csv",
         "report.csv is a CSV report, not a TSV one"},
        {"rows of another range", "tabulate 2 3 report.csv", 0, "1 3 report.csv",
         "report.csv holds another range's rows: line 2 is the row of run 2, not of run 1"},
        {"a row cut short", "tabulate 1 3 report.txt", 5, "1 3 report.txt",
         "report.txt ends on a row cut short (line 9)"},
        {"a long table's run cut short", "tabulate --format long 1 3 report.csv", 40,
         "--format long 1 3 report.csv", "report.csv ends on a row cut short (line 22)"},
        {"no report", "", 0, "1 3 notes.txt", "notes.txt exists and is not a peak report"},
    };
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.name);
        TempFolder folder;
        for (const char* name : {"1.txt", "2.txt", "3.txt"})
            WriteFile(name, kRunFile);
        WriteFile("notes.txt", "notes\n");
        if (*refused.made) {
            ASSERT_EQ(Velmora(refused.made).status, 0);
        }
        const std::string report =
            std::string(refused.resumed).substr(std::string(refused.resumed).rfind(' ') + 1);
        const std::string before = ReadFile(report);
        WriteFile(report, before.substr(0, before.size() - refused.cut));
        const Outcome outcome = Velmora(std::string("tabulate --resume ") + refused.resumed);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err, "velmora: " + std::string(refused.refusal) +
                                   "; it cannot be resumed; nothing was written\n");
        EXPECT_EQ(ReadFile(report), before.substr(0, before.size() - refused.cut));
    }
}

#ifdef _WIN32
// Ctrl-C on the console stops a report that waits for its next run file, on its last whole
// row, and names the command that goes on.
TEST(VelmoraFollow, CtrlCStopsAReportThatWaits) {
    TempFolder folder;
    WriteFile("1.txt", kRunFile);
    WriteFile("2.txt", kRunFile);
    const Outcome outcome =
        VelmoraStoppedOnAConsole("tabulate --follow 1 5 report.txt", "report.txt", 8);
    EXPECT_EQ(outcome.status, 130) << outcome.err;
    EXPECT_EQ(outcome.err, "velmora: report.txt holds rows 1 to 2 of 1 to 5; to go on: velmora "
                           "--resume tabulate --follow 1 5 report.txt\n");
    EXPECT_EQ(LineCount("report.txt"), 8u);
}
#endif

} // namespace
