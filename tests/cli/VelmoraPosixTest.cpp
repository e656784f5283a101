// End-to-end tests of the batch tool that need POSIX: signals on a terminal, a full device,
// symbolic links.

#include "VelmoraRunner.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kRunFile = "header\n1 1 1\n2 2 2\n3 3 3\n4 4 4\n5 5 5\n6 6 6\n7 7 7\n8 8 8\n";

TEST(VelmoraPosix, ReportsAFailedWriteToStandardOutput) {
    TempFolder folder;
    WriteFile("5.txt", kRunFile);
    const std::string full = " >/dev/full 2>err.txt";
    const auto run = [&](const std::string& arguments) {
        const int status =
            std::system((std::string("'") + VELMORA_EXE + "' " + arguments + full).c_str());
        return WEXITSTATUS(status);
    };
    for (const char* arguments : {"--help", "help", "--version"}) {
        EXPECT_EQ(run(arguments), 2) << arguments;
        EXPECT_EQ(ReadFile("err.txt"),
                  "velmora: standard output: could not be written: No space left on device\n")
            << arguments;
    }
    EXPECT_EQ(run("tabulate 5 5 -"), 2);
    EXPECT_EQ(ReadFile("err.txt"),
              "velmora: standard output: could not be written whole: No space left on device\n");
}

TEST(VelmoraPosix, NeverWritesAGroupFileOverTheTable) {
    TempFolder folder;
    const std::string table = "header\n1 5 3 w -18 w w w w w 0.5\n2 4 3 w -18 w w w w w 0.5\n";
    WriteFile("Testdata.txt", table);
    fs::create_symlink("Testdata.txt", "vat05.txt");
    const Outcome outcome = Velmora("sort");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "velmora: vat05.txt: is the results table Testdata.txt under another "
                           "name; not written\n");
    EXPECT_EQ(ReadFile("Testdata.txt"), table);
    EXPECT_EQ(ReadFile("vat04.txt"), "3 ;0.5 ; ; ; ; ; ;2 ;\n");
}

// Waits until condition holds, for at most a minute; whether it came to hold.
template <typename Condition> bool WaitUntil(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::size_t LineCount(const std::string& file) {
    const std::string text = ReadFile(file);
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// velmora run with arguments and a terminal as its standard streams.
class TerminalJob {
  public:
    explicit TerminalJob(std::initializer_list<const char*> arguments) {
        std::vector<const char*> argv = {"velmora"};
        argv.insert(argv.end(), arguments);
        argv.push_back(nullptr);
        child = forkpty(&terminal, nullptr, nullptr, nullptr);
        if (child == 0) {
            execv(VELMORA_EXE, const_cast<char* const*>(argv.data()));
            _exit(127);
        }
    }
    // A job that a failed test left waiting is killed.
    ~TerminalJob() {
        if (child > 0) {
            kill(child, SIGKILL);
            ShownUntilTheEnd();
        }
        close(terminal);
    }
    TerminalJob(const TerminalJob&) = delete;
    TerminalJob& operator=(const TerminalJob&) = delete;

    // Whether the terminal comes to show text within the deadline.
    bool Shows(const std::string& text) {
        return WaitUntil([&] {
            ReadWhatIsShown(10);
            return shown.find(text) != std::string::npos;
        });
    }
    void Signal(int signal) { kill(child, signal); }
    // What the terminal showed until the job ended.
    const std::string& ShownUntilTheEnd() {
        while (ReadWhatIsShown(-1)) {
        }
        int wait = 0;
        waitpid(child, &wait, 0);
        status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
        child = -1;
        return shown;
    }
    int Status() const { return status; }
    // The last line the terminal showed, with its line end.
    std::string LastLine() const {
        const std::size_t end = shown.rfind("\r\n");
        const std::size_t start = end == std::string::npos ? 0 : shown.rfind("\r\n", end - 1);
        return shown.substr(start == std::string::npos ? 0 : start + 2);
    }

  private:
    // Reads what the terminal has to show within timeout milliseconds (-1: until it shows
    // something or ends); false when the job has ended and closed it.
    bool ReadWhatIsShown(int timeout) {
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, timeout) <= 0)
            return timeout >= 0;
        char buffer[256];
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        shown.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t child = -1;
    int terminal = -1;
    int status = -1;
    std::string shown;
};

// Tabulates runs 1 to 4 on a terminal: 1.txt is missing, 2.txt and 3.txt are pipes that give
// their run file only when written. Once the progress line shows 2 of 4 rows and the job waits
// for 3.txt, signal stops it.
TEST(VelmoraPosix, InterruptedTabulationSaysWhichRowsTheReportHolds) {
    for (const auto& [signal, expected] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
        TempFolder folder;
        EXPECT_EQ(mkfifo("2.txt", 0600), 0);
        EXPECT_EQ(mkfifo("3.txt", 0600), 0);
        const auto started = std::chrono::steady_clock::now();
        TerminalJob job({"tabulate", "1", "4", "report.txt"});
        ASSERT_TRUE(job.Shows("velmora: 1.txt: cannot be opened: No such file or directory"));
        // The progress line shows once the job has run for a second.
        WaitUntil([&] { return std::chrono::steady_clock::now() - started > 1100ms; });
        WriteFile("2.txt", kRunFile);
        ASSERT_TRUE(job.Shows("velmora: 2 of 4 rows"));
        ASSERT_TRUE(WaitUntil([] { return LineCount("report.txt") == 8; }));
        job.Signal(signal);
        const std::string shown = job.ShownUntilTheEnd();
        EXPECT_EQ(job.Status(), expected);
        // The progress line is cleared, and what the job left said on a line of its own.
        EXPECT_EQ(shown.substr(shown.rfind('\r', shown.size() - 3)),
                  "\r\033[Kvelmora: report.txt holds rows 1 to 2 of 1 to 4\r\n")
            << shown;
        EXPECT_EQ(LineCount("report.txt"), 8u); // title block and 2 rows
    }
}

TEST(VelmoraPosix, InterruptedTabulationSaysWhenTheReportHoldsNoRow) {
    TempFolder folder;
    EXPECT_EQ(mkfifo("-3.txt", 0600), 0);
    TerminalJob job({"tabulate", "-3", "4", "report.txt"});
    ASSERT_TRUE(WaitUntil([] { return LineCount("report.txt") == 6; })); // the title block
    job.Signal(SIGINT);
    job.ShownUntilTheEnd();
    EXPECT_EQ(job.Status(), 130);
    EXPECT_EQ(job.LastLine(), "velmora: report.txt holds no rows of -3 to 4\r\n");
}

TEST(VelmoraPosix, InterruptedSortWhileReadingTheTableChangesNoGroupFile) {
    TempFolder folder;
    EXPECT_EQ(mkfifo("Testdata.txt", 0600), 0);
    WriteFile("vat01.txt", "old");
    TerminalJob job({"sort"});
    int table = -1; // the pipe's writing end, open once the job reads the table
    ASSERT_TRUE(
        WaitUntil([&] { return (table = open("Testdata.txt", O_WRONLY | O_NONBLOCK)) >= 0; }));
    EXPECT_EQ(write(table, "header\n1 1 3", 12), 12);
    job.Signal(SIGTERM);
    job.ShownUntilTheEnd();
    close(table);
    EXPECT_EQ(job.Status(), 143);
    EXPECT_EQ(job.LastLine(),
              "velmora: stopped while reading Testdata.txt; no group file was changed\r\n");
    EXPECT_EQ(ReadFile("vat01.txt"), "old");
}

struct GroupFileCase {
    int group;
    const char* lastLine;
};

class InterruptedSort : public testing::TestWithParam<GroupFileCase> {};

// The group file of the case is a pipe, which the test reads only until the job has begun to
// write it; then the job stops it, waiting for the pipe.
TEST_P(InterruptedSort, SaysWhichGroupFileIsIncomplete) {
    TempFolder folder;
    const std::string group = std::to_string(GetParam().group);
    // More lines than the pipe holds: the job cannot get past this file.
    std::string table = "header\n";
    for (int record = 0; record < 10000; ++record)
        table += "1 " + group + " 3 w -18 w w w w w 0.5\n";
    WriteFile("Testdata.txt", table);
    const std::string name = (group.size() == 1 ? "vat0" : "vat") + group + ".txt";
    const bool last = GetParam().group == 15;
    if (!last)
        WriteFile("vat15.txt", "old");
    EXPECT_EQ(mkfifo(name.c_str(), 0600), 0);
    const int groupFile = open(name.c_str(), O_RDONLY | O_NONBLOCK);
    TerminalJob job({"sort"});
    char line[8];
    ASSERT_TRUE(WaitUntil([&] { return read(groupFile, line, sizeof line) > 0; }));
    job.Signal(SIGINT);
    job.ShownUntilTheEnd();
    close(groupFile);
    EXPECT_EQ(job.Status(), 130);
    EXPECT_EQ(job.LastLine(), GetParam().lastLine);
    if (!last) {
        EXPECT_EQ(ReadFile("vat15.txt"), "old");
    }
}

INSTANTIATE_TEST_SUITE_P(
    VelmoraPosix, InterruptedSort,
    testing::Values(
        GroupFileCase{6, "velmora: vat06.txt is incomplete; vat07.txt to vat15.txt were not "
                         "rewritten\r\n"},
        GroupFileCase{14, "velmora: vat14.txt is incomplete; vat15.txt was not rewritten\r\n"},
        GroupFileCase{15, "velmora: vat15.txt is incomplete\r\n"}),
    [](const testing::TestParamInfo<GroupFileCase>& testCase) {
        return "Group" + std::to_string(testCase.param.group);
    });

TEST(VelmoraPosix, PrintsProblemsAboveTheProgressLine) {
    TempFolder folder;
    EXPECT_EQ(mkfifo("2.txt", 0600), 0);
    const auto started = std::chrono::steady_clock::now();
    TerminalJob job({"tabulate", "1", "4", "report.txt"});
    ASSERT_TRUE(job.Shows("velmora: 1.txt: cannot be opened"));
    WaitUntil([&] { return std::chrono::steady_clock::now() - started > 1100ms; });
    WriteFile("2.txt", kRunFile);
    const std::string shown = job.ShownUntilTheEnd();
    EXPECT_EQ(job.Status(), 1);
    // 3.txt is found missing while "2 of 4 rows" stands: the line is cleared, the problem
    // printed on a line of its own, and the progress line drawn again below it.
    EXPECT_NE(shown.find("\rvelmora: 2 of 4 rows\r\033[Kvelmora: 3.txt: cannot be opened: No "
                         "such file or directory\r\n\rvelmora: 2 of 4 rows"),
              std::string::npos)
        << shown;
}

} // namespace
