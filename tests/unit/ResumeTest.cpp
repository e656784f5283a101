// What a resumed report keeps of the file in its place, and the follower that waits for each
// run file of a sequence.
#include "Corvell/Resume.h"
#include "Corvell/RunFileFollower.h"
#include "tests/support/RunFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

namespace {

using namespace std::chrono_literals;

// What ReadKeptReport makes of a file holding text, as a report of format for 1 to 3.
KeptReport KeptOf(const std::string& text, ReportFormat format) {
    WriteFile("report", text);
    TOutputFile report;
    EXPECT_EQ(report.Open("report"), TOutputFile::Opening::Opened);
    return ReadKeptReport(report, format, 1, 3);
}

// The head as the report's file holds it: a text format's with the system's line ends.
std::string Head(ReportFormat format) {
    const std::string head = ReportHead(format, 1, 3);
    return WrittenInBinary(format) ? head : Native(head);
}

struct KeptCase {
    const char* name;
    ReportFormat format;
    std::string rows;    // after the head
    std::int64_t kept;   // -1: refused
    const char* refusal; // its reason, when refused
};

void PrintTo(const KeptCase& kept, std::ostream* out) {
    *out << kept.name;
}

class KeptRows : public testing::TestWithParam<KeptCase> {};

// The rows as the report's formats write them, problems with commas and quotes, a missing
// run's one row in a long table, and what is not a whole row of the range.
TEST_P(KeptRows, AreKeptOrRefused) {
    TempFolder folder;
    const KeptCase& kept = GetParam();
    const KeptReport report = KeptOf(Head(kept.format) + kept.rows, kept.format);
    if (kept.kept < 0) {
        EXPECT_EQ(report.refusal, kept.refusal);
        return;
    }
    EXPECT_EQ(report.refusal, "");
    EXPECT_EQ(report.rows, kept.kept);
    EXPECT_EQ(report.bytes, Head(kept.format).size() + kept.rows.size());
}

const std::string kWide = ",1,1,2,2,3,3,4,4,5,5,6,6,7,7,8,8,";
const std::string kFixedRow =
    Native("               File 1" + std::string(std::size_t{16} * 19, ' ') + "\n");

INSTANTIATE_TEST_SUITE_P(
    Resume, KeptRows,
    testing::Values(
        KeptCase{"HeadAlone", ReportFormat::Csv, "", 0, ""},
        KeptCase{"QuotedProblem", ReportFormat::Csv,
                 "1" + kWide + "\r\n2,,,,,,,,,,,,,,,,,\"a,b.txt: \"\"odd\"\"\"\r\n", 2, ""},
        KeptCase{"QuoteNotClosed", ReportFormat::Csv, "1" + kWide + "\"open\r\n", -1,
                 "line 2 is not a whole row of a CSV report"},
        KeptCase{"BeyondTheRange", ReportFormat::Tsv,
                 Native("1\t1\t1\t2\t2\t3\t3\t4\t4\t5\t5\t6\t6\t7\t7\t8\t8\t\n") +
                     Native("2\t1\t1\t2\t2\t3\t3\t4\t4\t5\t5\t6\t6\t7\t7\t8\t8\t\n") +
                     Native("3\t1\t1\t2\t2\t3\t3\t4\t4\t5\t5\t6\t6\t7\t7\t8\t8\t\n") +
                     Native("4\t1\t1\t2\t2\t3\t3\t4\t4\t5\t5\t6\t6\t7\t7\t8\t8\t\n"),
                 -1, "holds rows beyond END 3: line 5 is the row of run 4"},
        KeptCase{"MissingRunOfALongTable", ReportFormat::Long,
                 "1,,,,1.txt: cannot be opened\r\n2,1,1,1,\r\n2,2,2,2,\r\n2,3,3,3,\r\n2,4,4,4,\r\n"
                 "2,5,5,5,\r\n2,6,6,6,\r\n2,7,7,7,\r\n2,8,8,8,\r\n",
                 2, ""},
        KeptCase{"PeaksOutOfOrder", ReportFormat::Long, "1,2,1,1,\r\n", -1,
                 "line 2 is not peak 1 of run 1"},
        KeptCase{"FixedRowOfTooFewNumbers", ReportFormat::Fixed, Native("  File 1 1 2\n"), -1,
                 "line 7 is not a whole row of a fixed-width report"},
        KeptCase{"CutShort", ReportFormat::Fixed, kFixedRow.substr(0, 30), -1,
                 "ends on a row cut short (line 7)"}),
    [](const testing::TestParamInfo<KeptCase>& tested) { return std::string(tested.param.name); });

// A followed sequence: each run file is taken once it reads whole and has settled, one that a
// later run file shows skipped is handed on, and waiting ends at the idle time or a stop.
TEST(RunFileFollower, TellsCompleteSkippedIdleAndStopped) {
    TempFolder folder;
    bool stop = false;
    int waitedFor = 0;
    TRunFileFollower follower(
        5, {.settle = 0ms, .idle = 300ms, .look = 20ms}, [&stop] { return stop; },
        [&waitedFor](int index) { waitedFor = index; });
    WriteFile("1.txt", kRunFile);
    EXPECT_EQ(follower.Await(1), TRunFileFollower::Outcome::Complete);
    WriteFile("2.txt", "header\n1 1 1\n"); // still being written
    WriteFile("3.txt", kRunFile);
    EXPECT_EQ(follower.Await(2), TRunFileFollower::Outcome::Skipped);
    EXPECT_EQ(follower.Await(3), TRunFileFollower::Outcome::Complete);
    EXPECT_EQ(follower.Await(4), TRunFileFollower::Outcome::Idle);
    EXPECT_EQ(waitedFor, 4);
    stop = true;
    EXPECT_EQ(follower.Await(4), TRunFileFollower::Outcome::Stopped);
}

// A run file written just now is taken only once it has stayed as it is for the settle time.
TEST(RunFileFollower, TakesARunFileOnceItHasSettled) {
    TempFolder folder;
    int waits = 0;
    TRunFileFollower follower(
        1, {.settle = 400ms, .idle = std::nullopt, .look = 20ms}, [] { return false; },
        [&waits](int) { ++waits; });
    WriteFile("1.txt", kRunFile);
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(follower.Await(1), TRunFileFollower::Outcome::Complete);
    EXPECT_GE(std::chrono::steady_clock::now() - began, 400ms);
    EXPECT_EQ(waits, 1);
}

} // namespace
