// The read-ahead of run files: a tabulation on a pool of threads gives the report bytes and the
// problems, in order, of one that reads each run file in turn; a stop ends it after a whole row.

#include "Corvell/Data.h"

#include "tests/support/RunFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Utf16.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A run file of each kind the reader tells apart; nullopt: none, "/": a folder.
const std::vector<std::optional<std::string>> kKinds = {
    kRunFile,
    std::nullopt,
    "/",
    "header\n1 1 1\n2 x 2\n3 3 3\n", // a bad token, then the file ends early
    "",
    Utf16(true, "h\r\n" + kEightPeakLines),
    Utf16(false, "h\n1 1 1\n2 2,5 2\n"),
    Utf16(true, "h\n" + kEightPeakLines) + "\n",     // an odd number of bytes
    Utf16(false, "h\n" + kEightPeakLines).substr(2), // no byte-order mark
    std::string(100000, 'h') + "\n1 1 1 " + std::string(100000, 't') + "\n" + kEightPeakLines,
    "h\n1 1e400 -1e400\n" + kEightPeakLines,
    std::string(300000, '7'), // one huge line, no end
    "h\r\n1 1 1\r\n\r\n2 2\r\n3 3 3\r\n",
};

// The kind of run file n, the same for every n of a remainder.
std::size_t KindOf(int n) {
    return static_cast<std::size_t>(n) % kKinds.size();
}

// Makes the run file of each index from first to last: of kind pick(index), an index of kKinds.
void MakeRunFiles(int first, int last, const std::function<std::size_t(int)>& pick) {
    for (std::int64_t index = first; index <= last; ++index) {
        const std::string name = std::to_string(index) + ".txt";
        const std::optional<std::string>& kind = kKinds[pick(static_cast<int>(index))];
        if (kind == "/")
            fs::create_directory(name);
        else if (kind)
            WriteFile(name, *kind);
    }
}

struct FolderCase {
    const char* name;
    int first;
    int last;
    const char* report;
    std::function<void()> make;
};

// What a tabulation gave: its result, the report's bytes, and the problems and rows in the
// order they were handed on.
struct Tabulation {
    bool written = false;
    TDataStore::Failure failure = TDataStore::Failure::None;
    std::string report;
    std::vector<std::string> events;
};

Tabulation Tabulate(const FolderCase& c, int jobs) {
    Tabulation result;
    TDataStore store;
    store.SetJobs(jobs);
    store.SetProblemHandler([&result](const Problem& problem) {
        result.events.push_back(problem.file + ":" + std::to_string(problem.line) + ": " +
                                problem.message);
    });
    store.SetProgressHandler([&result](std::int64_t rows, std::int64_t all) {
        result.events.push_back("row " + std::to_string(rows) + " of " + std::to_string(all));
    });
    result.written = store.Tabulate(c.first, c.last, c.report);
    result.failure = store.LastFailure();
    result.report = ReadFile(c.report);
    return result;
}

// Where two sequences of events part: the first event that differs, or "" when they are equal.
std::string FirstDifference(const std::vector<std::string>& expected,
                            const std::vector<std::string>& actual) {
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        const std::string want = i < expected.size() ? expected[i] : "(nothing)";
        const std::string got = i < actual.size() ? actual[i] : "(nothing)";
        if (want != got) {
            std::ostringstream difference;
            difference << "event " << i << ": expected " << want << ", got " << got;
            return difference.str();
        }
    }
    return "";
}

class PooledRun : public testing::TestWithParam<FolderCase> {};

TEST_P(PooledRun, GivesTheReportAndProblemsOfARunInTurn) {
    const FolderCase& c = GetParam();
    TempFolder folder;
    c.make();
    const Tabulation inTurn = Tabulate(c, 1);
    ASSERT_FALSE(inTurn.events.empty());
    for (int jobs : {2, 5, TDataStore::kDefaultJobs, 256}) {
        const Tabulation pooled = Tabulate(c, jobs);
        EXPECT_EQ(pooled.written, inTurn.written) << jobs << " jobs";
        EXPECT_EQ(pooled.failure, inTurn.failure) << jobs << " jobs";
        EXPECT_TRUE(pooled.report == inTurn.report) << jobs << " jobs: the reports differ";
        EXPECT_EQ(FirstDifference(inTurn.events, pooled.events), "") << jobs << " jobs";
    }
}

INSTANTIATE_TEST_SUITE_P(
    TDataStore, PooledRun,
    testing::Values(
        FolderCase{"EveryKindOfRunFile", 1, 600, "report.txt",
                   [] { MakeRunFiles(1, 600, [](int i) { return KindOf(i); }); }},
        FolderCase{"MostlyMissing", 1, 3000, "report.txt",
                   [] { MakeRunFiles(1, 3000, [](int i) { return i % 97 == 0 ? 0u : 1u; }); }},
        FolderCase{"KindsInRunsOfTheirOwn", -40, 260, "report.txt",
                   [] { MakeRunFiles(-40, 260, [](int i) { return KindOf((i + 40) / 25); }); }},
        FolderCase{"ReportNamesARunFileOfTheRange", 1, 50, "./7.txt",
                   [] { MakeRunFiles(1, 50, [](int) { return 0u; }); }},
        FolderCase{"ReportNamesARunFileBeyondTheRange", 1, 50, "51.txt",
                   [] { MakeRunFiles(1, 51, [](int i) { return KindOf(i % 3); }); }},
        FolderCase{"TwoFiles", 89, 90, "report.txt",
                   [] { MakeRunFiles(90, 90, [](int) { return 3u; }); }},
        FolderCase{
            "AtTheTopOfTheIntegers", INT_MAX - 70, INT_MAX, "report.txt",
            [] { MakeRunFiles(INT_MAX - 70, INT_MAX, [](int i) { return KindOf(i % 4); }); }}),
    [](const testing::TestParamInfo<FolderCase>& tested) { return tested.param.name; });

TEST(TDataStore, PooledRunWritesTheCallersStreamAsARunInTurn) {
    TempFolder folder;
    MakeRunFiles(1, 300, [](int i) { return KindOf(i); });
    std::string reports[2];
    for (int jobs : {1, 32}) {
        TDataStore store;
        store.SetJobs(jobs);
        std::ostringstream report;
        EXPECT_TRUE(store.Tabulate(1, 300, report, "standard output", std::nullopt));
        reports[jobs == 1 ? 0 : 1] = report.str();
    }
    EXPECT_TRUE(reports[0] == reports[1]);
}

// The bytes of the report of a range that stop cut short after rows whole rows.
std::string FirstRows(const std::string& report, std::int64_t rows) {
    const std::int64_t titleLines = 6;
    std::size_t end = 0;
    for (std::int64_t line = 0; line < titleLines + rows; ++line)
        end = report.find('\n', end) + 1;
    return report.substr(0, end);
}

class StopAtRow : public testing::TestWithParam<int> {};

TEST_P(StopAtRow, EndsTheReportAfterTheRowBeingWritten) {
    TempFolder folder;
    MakeRunFiles(1, 500, [](int i) { return KindOf(i % 3); });
    TDataStore whole;
    whole.SetJobs(GetParam());
    ASSERT_TRUE(whole.Tabulate(1, 500, "whole.txt"));
    for (const std::int64_t stopAt : {1, 37, 499, 500}) {
        TDataStore store;
        store.SetJobs(GetParam());
        std::vector<std::string> problems;
        std::int64_t lastRow = 0;
        store.SetProblemHandler([&](const Problem& problem) { problems.push_back(problem.file); });
        store.SetProgressHandler([&](std::int64_t rows, std::int64_t) {
            lastRow = rows;
            if (rows == stopAt)
                store.Stop();
        });
        const bool written = store.Tabulate(1, 500, "report.txt");
        EXPECT_EQ(lastRow, stopAt);
        // A stop at the last row comes too late to cut anything short.
        EXPECT_EQ(written, stopAt == 500) << stopAt;
        EXPECT_EQ(store.LastFailure(),
                  stopAt == 500 ? TDataStore::Failure::None : TDataStore::Failure::Stopped);
        EXPECT_EQ(ReadFile("report.txt"),
                  Native(FirstRows(FromNative(ReadFile("whole.txt")), stopAt)))
            << stopAt;
        ASSERT_FALSE(problems.empty());
        EXPECT_LE(std::stoll(problems.back()), stopAt); // no problem of a row not written
    }
}

INSTANTIATE_TEST_SUITE_P(TDataStore, StopAtRow, testing::Values(1, 4, TDataStore::kDefaultJobs),
                         [](const testing::TestParamInfo<int>& tested) {
                             return std::to_string(tested.param) + "Jobs";
                         });

} // namespace
