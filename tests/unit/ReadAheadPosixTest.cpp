// Run files and reports that only POSIX systems make: FIFOs, devices and symbolic links by a
// run file's name, and a second mount of the folder.

#include "Corvell/Data.h"

#include "tests/support/ReportHeads.h"
#include "tests/support/RunFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The problems of a run over first to last, each as "FILE: message", run on a thread of its own
// so that a run that hangs fails the test after a minute instead of holding it.
std::vector<std::string> ProblemsOfARun(int first, int last, int jobs) {
    auto run = std::async(std::launch::async, [=] {
        TDataStore store;
        store.SetJobs(jobs);
        std::vector<std::string> problems;
        store.SetProblemHandler(
            [&](const Problem& problem) { problems.push_back(ProblemText(problem)); });
        store.Tabulate(first, last, "report.txt");
        return problems;
    });
    if (run.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
        ADD_FAILURE() << "the run did not end within a minute";
        std::quick_exit(1); // the run holds a thread that cannot be joined
    }
    return run.get();
}

TEST(TDataStore, NeverWaitsForARunFileThatIsNotARegularFile) {
    for (const int jobs : {1, 32}) {
        TempFolder folder;
        WriteFile("1.txt", kRunFile);
        ASSERT_EQ(mkfifo("2.txt", 0600), 0); // no writer ever comes
        fs::create_symlink("/dev/zero", "3.txt");
        WriteFile("4.txt", kRunFile);
        EXPECT_EQ(ProblemsOfARun(1, 4, jobs),
                  (std::vector<std::string>{"2.txt: is not a regular file",
                                            "3.txt: is not a regular file"}))
            << jobs;
        const std::string report = ReadFile("report.txt");
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 10) << jobs;
    }
}

// A run file that is a link to the report: to one that the run makes, or to an earlier report
// or an empty file there, which hold nothing of a run. The report is written, the run file
// told apart as it.
TEST(TDataStore, DoesNotReadTheReportAsARunFile) {
    const std::optional<std::string> earlier[] = {std::nullopt, "",
                                                  FixedReportHead(1, 9) + "               File 1"};
    for (const std::optional<std::string>& held : earlier)
        for (const int jobs : {1, 32}) {
            TempFolder folder;
            WriteFile("1.txt", kRunFile);
            if (held)
                WriteFile("report.txt", *held);
            fs::create_symlink("report.txt", "2.txt");
            EXPECT_EQ(ProblemsOfARun(1, 2, jobs),
                      (std::vector<std::string>{"2.txt: is the report itself; not read"}))
                << jobs << " " << held.value_or("(none)");
            EXPECT_TRUE(ReadFile("report.txt").starts_with(FixedReportHead(1, 2)));
        }
}

// The folder reached through a second mount of it: the report named there is a run file.
TEST(TDataStore, RefusesARunFileThroughASecondMountOfItsFolder) {
    TempFolder folder;
    fs::create_directory("data");
    fs::create_directory("alias");
    if (mount(fs::absolute("data").c_str(), fs::absolute("alias").c_str(), nullptr, MS_BIND,
              nullptr) != 0)
        GTEST_SKIP() << "this test may not mount a folder: " << std::strerror(errno);
    WriteFile("data/2.txt", kRunFile);
    fs::current_path("data");
    TDataStore store;
    EXPECT_FALSE(store.Tabulate(1, 3, "../alias/2.txt"));
    EXPECT_EQ(store.LastFailure(), TDataStore::Failure::OutputIsRunFile);
    EXPECT_EQ(ReadFile("2.txt"), kRunFile);
    fs::current_path("..");
    umount(fs::absolute("alias").c_str());
}

} // namespace
