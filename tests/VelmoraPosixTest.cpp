// End-to-end tests of the batch tool that need POSIX: signals on a terminal, a full device,
// symbolic links.

#include "TempFolder.h"
#include "VelmoraRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kRunFile = "header\n1 1 1\n2 2 2\n3 3 3\n4 4 4\n5 5 5\n6 6 6\n7 7 7\n8 8 8\n";

TEST(VelmoraPosix, ReportsAFailedWriteToStandardOutput) {
    TempFolder folder;
    WriteFile("5.txt", kRunFile);
    const std::string full = " >/dev/full 2>err.txt";
    const auto run = [&](const std::string& arguments) {
        const int status = Shell(std::string("'") + VELMORA_EXE + "' " + arguments + full);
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

// velmora tabulating runs 1 to 4 into report.txt with a terminal as its standard streams.
struct TerminalJob {
    pid_t child;
    int terminal;
};

TerminalJob TabulateOnATerminal() {
    TerminalJob job{-1, -1};
    job.child = forkpty(&job.terminal, nullptr, nullptr, nullptr);
    if (job.child == 0) {
        execl(VELMORA_EXE, "velmora", "tabulate", "1", "4", "report.txt", nullptr);
        _exit(127);
    }
    return job;
}

// What the terminal showed until the job ended; status receives its exit status.
std::string ShownUntilTheEnd(const TerminalJob& job, int& status) {
    std::string shown;
    char buffer[256];
    for (ssize_t n; (n = read(job.terminal, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, static_cast<std::size_t>(n));
    int wait = 0;
    waitpid(job.child, &wait, 0);
    status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    return shown;
}

// Tabulates runs 1 to 4 on a terminal: 1.txt is missing, 2.txt and 3.txt are pipes that give
// their run file only when written, 2.txt a while after velmora waits for it, so that the job
// shows its progress line while it waits for 3.txt. Then sends signal and returns what the
// terminal showed; status receives the exit status.
std::string InterruptedTabulation(int signal, int& status) {
    EXPECT_EQ(mkfifo("2.txt", 0600), 0);
    EXPECT_EQ(mkfifo("3.txt", 0600), 0);
    const TerminalJob job = TabulateOnATerminal();
    const int second = PipeOnceRead("2.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    WriteAndClose(second, kRunFile); // velmora shows "2 of 4 rows", then waits for 3.txt
    const int third = PipeOnceRead("3.txt");
    kill(job.child, signal);
    std::string shown = ShownUntilTheEnd(job, status);
    if (third >= 0)
        close(third);
    return shown;
}

TEST(VelmoraPosix, InterruptedJobClearsItsProgressLineAndEndsAsTheSignalSays) {
    for (const auto& [signal, expected] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
        TempFolder folder;
        int status = 0;
        const std::string shown = InterruptedTabulation(signal, status);
        EXPECT_EQ(status, expected);
        EXPECT_NE(shown.find("velmora: 1.txt: cannot be opened: No such file or directory"),
                  std::string::npos)
            << shown;
        EXPECT_NE(shown.find("velmora: 2 of 4 rows"), std::string::npos) << shown;
        ASSERT_GE(shown.size(), 4u);
        EXPECT_EQ(shown.substr(shown.size() - 4), "\r\033[K"); // the line is cleared
        const std::string report = ReadFile("report.txt");
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 8); // title block and 2 rows
    }
}

TEST(VelmoraPosix, PrintsProblemsAboveTheProgressLine) {
    TempFolder folder;
    EXPECT_EQ(mkfifo("2.txt", 0600), 0);
    const TerminalJob job = TabulateOnATerminal();
    const int pipe = PipeOnceRead("2.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    WriteAndClose(pipe, kRunFile);
    int status = 0;
    const std::string shown = ShownUntilTheEnd(job, status);
    EXPECT_EQ(status, 1);
    // 3.txt is found missing while "2 of 4 rows" stands: the line is cleared, the problem
    // printed on a line of its own, and the progress line drawn again below it.
    EXPECT_NE(shown.find("\rvelmora: 2 of 4 rows\r\033[Kvelmora: 3.txt: cannot be opened: No "
                         "such file or directory\r\n\rvelmora: 2 of 4 rows"),
              std::string::npos)
        << shown;
}

} // namespace
