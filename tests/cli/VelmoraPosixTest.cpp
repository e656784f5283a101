// End-to-end tests of the batch tool that need POSIX: signals on a terminal, a full device,
// symbolic links.

#include "VelmoraRunner.h"
#include "tests/support/RunFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <random>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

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
              "velmora: standard output holds no rows of 5 to 5; no space left on device\n");
}

// Runs velmora with arguments in the folder "disk", where a file system of sizeKib KiB is
// mounted for this run alone (in a mount namespace of its own) holding the files of the folder
// "small", which gets the files that the run leaves there; standard output goes where
// redirection sends it. Null where this system lets no test mount one.
std::optional<Outcome> VelmoraOnASmallDisk(int sizeKib, const std::string& arguments,
                                           const std::string& redirection = ">../velmora.out") {
    if (Shell("unshare --user --map-root-user --mount true 2>/dev/null") != 0)
        return std::nullopt;
    fs::create_directory("disk");
    const std::string script =
        "mount -t tmpfs -o size=" + std::to_string(sizeKib) + "k tmpfs disk || exit 99; " +
        "cp -a small/. disk/ && cd disk && '" + VELMORA_EXE + "' " + arguments + " " + redirection +
        " 2>../velmora.err; status=\\$?; cd .. && rm -rf small && mkdir small && "
        "cp -a disk/. small/ && exit \\$status";
    const int status = Shell("unshare --user --map-root-user --mount sh -c \"" + script + "\"");
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 99)
        return std::nullopt;
    return Outcome{WEXITSTATUS(status), fs::exists("velmora.out") ? ReadFile("velmora.out") : "",
                   ReadFile("velmora.err")};
}

const char* const kNoMounts = "this system lets no test mount a small file system";

// A disk that fills up while the report is written: the rows before, each whole, and a message
// that names them.
TEST(VelmoraPosix, AReportOnAFullDiskEndsOnItsLastWholeRow) {
    TempFolder folder;
    fs::create_directory("small");
    fs::create_directory("runs");
    for (int index = 1; index <= 400; ++index)
        WriteFile("runs/" + std::to_string(index) + ".txt", kRunFile);
    const auto outcome = VelmoraOnASmallDisk(64, "-C ../runs tabulate 1 400 ../disk/report.txt");
    if (!outcome)
        GTEST_SKIP() << kNoMounts;
    EXPECT_EQ(outcome->status, 2);
    std::smatch rows;
    // Given with -C, the report is named by its full path.
    ASSERT_TRUE(std::regex_match(outcome->err, rows,
                                 std::regex("velmora: (.+)/disk/report\\.txt holds rows 1 to "
                                            "([0-9]+) of 1 to 400; no space left on device\n")))
        << outcome->err;
    EXPECT_EQ(rows[1], fs::current_path().string());
    const int held = std::stoi(rows[2]);
    EXPECT_GT(held, 100);
    // The report ends on the row of the last index it names, whole.
    const std::string report = ReadFile("small/report.txt");
    const std::string last = "File " + std::to_string(held) + " ";
    const std::size_t lastRow = report.rfind("               File ");
    ASSERT_NE(lastRow, std::string::npos);
    EXPECT_EQ(report.compare(lastRow + 15, last.size(), last), 0);
    EXPECT_EQ(report.size() - lastRow, std::to_string(held).size() + 20 + 320 + 1);
}

// Standard output appended to a file on a disk that fills up: what the file held, then the
// report's rows before the failed write, each whole.
TEST(VelmoraPosix, AReportOnStandardOutputOnAFullDiskEndsOnItsLastWholeRow) {
    TempFolder folder;
    fs::create_directory("small");
    fs::create_directory("runs");
    for (int index = 1; index <= 400; ++index)
        WriteFile("runs/" + std::to_string(index) + ".txt", kRunFile);
    const std::string earlier = "notes kept above the report\n";
    WriteFile("small/report.txt", earlier);
    const auto outcome = VelmoraOnASmallDisk(64, "-C ../runs tabulate 1 400 -", ">>report.txt");
    if (!outcome)
        GTEST_SKIP() << kNoMounts;
    EXPECT_EQ(outcome->status, 2);
    std::smatch rows;
    ASSERT_TRUE(std::regex_match(outcome->err, rows,
                                 std::regex("velmora: standard output holds rows 1 to ([0-9]+) of "
                                            "1 to 400; no space left on device\n")))
        << outcome->err;
    const int held = std::stoi(rows[1]);
    const std::string report = ReadFile("small/report.txt");
    EXPECT_EQ(report.substr(0, earlier.size() + 5), earlier + "*****");
    const std::string last = "File " + std::to_string(held) + " ";
    const std::size_t lastRow = report.rfind("               File ");
    ASSERT_NE(lastRow, std::string::npos);
    EXPECT_EQ(report.compare(lastRow + 15, last.size(), last), 0);
    EXPECT_EQ(report.size() - lastRow, std::to_string(held).size() + 20 + 320 + 1);
}

// A disk that fills up while a workbook is made, whether the library's temporary files fill it
// (which the library does not check) or the workbook itself: the earlier workbook stays as it
// was, and nothing of the run is left.
TEST(VelmoraPosix, AWorkbookOnAFullDiskChangesNothing) {
    // The rows fill the disk, or only what closing writes would.
    for (const auto& [sizeKib, runs] : {std::pair{64, 60000}, {512, 60000}, {5000, 20000}}) {
        TempFolder folder;
        fs::create_directory("small");
        fs::create_directory("runs");
        WriteFile("runs/1.txt", kRunFile);
        ASSERT_EQ(Velmora("-C runs tabulate 1 1 ../small/report.xlsx").status, 0);
        const std::string earlier = ReadFile("small/report.xlsx");
        const auto outcome = VelmoraOnASmallDisk(
            sizeKib, "-q -C ../runs tabulate 1 " + std::to_string(runs) + " ../disk/report.xlsx");
        if (!outcome)
            GTEST_SKIP() << kNoMounts;
        EXPECT_EQ(outcome->status, 2) << sizeKib;
        EXPECT_TRUE(std::regex_match(outcome->err,
                                     std::regex("velmora: /.*/disk/report\\.xlsx: cannot be "
                                                "written: .*No space left on device.*; nothing was "
                                                "written\n")))
            << sizeKib << ": " << outcome->err;
        EXPECT_EQ(ReadFile("small/report.xlsx"), earlier) << sizeKib;
        EXPECT_EQ(std::distance(fs::directory_iterator("small"), fs::directory_iterator()), 1)
            << sizeKib;
    }
}

// A disk that fills up while the group files are written: all fifteen stay as they were.
TEST(VelmoraPosix, ASortOnAFullDiskChangesNoGroupFile) {
    TempFolder folder;
    fs::create_directory("small");
    std::string table = "header\n";
    for (int record = 0; record < 20000; ++record)
        table += "1 1 3 w -18 w w w w w 0.5\n";
    WriteFile("table.txt", table);
    fs::create_symlink("../table.txt", "small/Testdata.txt");
    for (int group = 1; group <= 15; ++group)
        WriteFile("small/" + std::string(group < 10 ? "vat0" : "vat") + std::to_string(group) +
                      ".txt",
                  "old");
    const auto outcome = VelmoraOnASmallDisk(256, "sort");
    if (!outcome)
        GTEST_SKIP() << kNoMounts;
    EXPECT_EQ(outcome->status, 2);
    EXPECT_EQ(outcome->err, "velmora: vat01.txt: could not be written whole: No space left on "
                            "device; no group file was changed\n");
    for (int group = 1; group <= 15; ++group)
        EXPECT_EQ(ReadFile("small/" + std::string(group < 10 ? "vat0" : "vat") +
                           std::to_string(group) + ".txt"),
                  "old")
            << group;
    EXPECT_EQ(std::distance(fs::directory_iterator("small"), fs::directory_iterator()), 16);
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

// A range too long to end, of run files that are missing but for the first few: the job runs
// until it is stopped.
constexpr const char* kEndless = "2000000000";

// The rows the last line of what a stopped tabulation showed names, before the command that
// goes on with it; -1 if it names none.
long RowsNamed(const std::string& shown, const std::string& lineEnd) {
    const std::size_t end = shown.rfind(lineEnd);
    const std::size_t start = shown.rfind("velmora: ", end);
    std::smatch match;
    const std::string line = shown.substr(start, end - start);
    const std::string goOn =
        "; to go on: velmora --resume .*tabulate 1 " + std::string(kEndless) + " report\\.txt.*";
    if (std::regex_match(line, match,
                         std::regex("velmora: report.txt holds rows 1 to ([0-9]+) of 1 to " +
                                    std::string(kEndless) + goOn)))
        return std::stol(match[1]);
    return std::regex_match(line, std::regex("velmora: report.txt holds no rows of 1 to " +
                                             std::string(kEndless) + goOn))
               ? 0
               : -1;
}

// Holds the job still for longer than its quiet second, so that its progress line shows.
void PauseForASecond(TerminalJob& job) {
    job.Signal(SIGSTOP);
    std::this_thread::sleep_for(1200ms);
    job.Signal(SIGCONT);
}

// Where a range of missing run files, which shares one line, ends: a folder under a run file's
// name, reached a few seconds into a job.
constexpr int kFolderIndex = 1000000;

TEST(VelmoraPosix, InterruptedTabulationSaysWhichRowsTheReportHolds) {
    for (const auto& [signal, expected] :
         {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}, std::pair{SIGHUP, 129}}) {
        TempFolder folder;
        WriteFile("1.txt", kRunFile);
        TerminalJob job({"tabulate", "1", kEndless, "report.txt"});
        ASSERT_TRUE(WaitUntil([] { return LineCount("report.txt") > 7; }));
        PauseForASecond(job);
        ASSERT_TRUE(job.Shows(" of 2000000000 rows"));
        job.Signal(signal);
        const std::string shown = job.ShownUntilTheEnd();
        EXPECT_EQ(job.Status(), expected);
        // The missing run files so far share one line, printed before the stop's.
        EXPECT_TRUE(std::regex_search(
            shown, std::regex("velmora: 2\\.txt to [0-9]+\\.txt: cannot be opened: No such file or "
                              "directory \\([0-9]+ files\\)\r\n")))
            << shown.substr(shown.size() > 300 ? shown.size() - 300 : 0);
        // The progress line is cleared, and what the job left said on a line of its own.
        const std::size_t last = shown.rfind("\r\033[Kvelmora: report.txt holds rows 1 to ");
        ASSERT_NE(last, std::string::npos) << shown.substr(shown.size() - 300);
        EXPECT_EQ(shown.find('\n', last), shown.size() - 1);
        EXPECT_EQ(static_cast<long>(LineCount("report.txt")) - 6, RowsNamed(shown, "\r\n"));
    }
}

// Nor the summary over the report that the shell sends standard output to.
TEST(VelmoraPosix, NeverWritesTheSummaryOverTheReportOnStandardOutput) {
    TempFolder folder;
    WriteFile("1.txt", kRunFile);
    const int status = std::system(
        (std::string("'") + VELMORA_EXE + "' tabulate 1 1 - --summary s.csv > s.csv 2>err.txt")
            .c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(ReadFile("err.txt"),
              "velmora: s.csv: is the report itself; no summary was written\n");
}

// A report that follows its run files says on the terminal what it waits for; a stop while it
// waits leaves the rows written, the summary of those rows, and the command that goes on.
TEST(VelmoraPosix, AFollowedReportSaysWhatItWaitsForAndStopsOnItsLastRow) {
    TempFolder folder;
    WriteFile("1.txt", kRunFile);
    WriteFile("2.txt", kRunFile);
    TerminalJob job({"tabulate", "--follow", "1", "5", "report.txt", "--summary", "s.txt"});
    ASSERT_TRUE(job.Shows("velmora: waiting for 3.txt; rows 1 to 2 written"));
    ASSERT_TRUE(WaitUntil([] { return std::filesystem::exists("s.txt"); }));
    job.Signal(SIGINT);
    const std::string shown = job.ShownUntilTheEnd();
    EXPECT_EQ(job.Status(), 130);
    EXPECT_TRUE(shown.ends_with("\r\033[Kvelmora: report.txt holds rows 1 to 2 of 1 to 5; s.txt "
                                "holds their figures; to go on: velmora --resume tabulate "
                                "--follow 1 5 report.txt --summary s.txt\r\n"))
        << shown;
    EXPECT_EQ(LineCount("report.txt"), 8u);
    EXPECT_NE(ReadFile("s.txt").find("Start File Index:   1"), std::string::npos);
}

// A stop leaves no summary, and an earlier one as it was: the figures of part of a range would
// pass for those of all of it. The last line says so, beside the rows the report holds.
TEST(VelmoraPosix, AStoppedTabulationWritesNoSummary) {
    TempFolder folder;
    WriteFile("1.txt", kRunFile);
    ASSERT_EQ(Velmora("summary 1 1 summary.csv").status, 0);
    const std::string earlier = ReadFile("summary.csv");
    TerminalJob job({"tabulate", "1", kEndless, "report.txt", "--summary", "summary.csv"});
    ASSERT_TRUE(WaitUntil([] { return LineCount("report.txt") > 7; }));
    job.Signal(SIGTERM);
    const std::string shown = job.ShownUntilTheEnd();
    EXPECT_EQ(job.Status(), 143);
    EXPECT_TRUE(std::regex_search(
        shown,
        std::regex("velmora: report.txt holds rows 1 to [0-9]+ of 1 to " + std::string(kEndless) +
                   "; no summary was written; to go on: velmora --resume tabulate 1 " +
                   std::string(kEndless) + " report.txt --summary summary.csv\r\n$")))
        << shown.substr(shown.size() > 300 ? shown.size() - 300 : 0);
    EXPECT_EQ(ReadFile("summary.csv"), earlier);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"1.txt", "report.txt", "summary.csv"}));
}

// A stop during a workbook leaves a whole workbook of the rows written before it, and the
// summary of those rows, which says which they are.
TEST(VelmoraPosix, AStoppedWorkbookHoldsTheSummaryOfItsRows) {
    TempFolder folder;
    for (const char* name : {"1.txt", "2.txt", "3.txt"})
        WriteFile(name, kRunFile);
    TerminalJob job({"tabulate", "1", kEndless, "book.xlsx"});
    ASSERT_TRUE(job.Shows(" of 2000000000 rows"));
    job.Signal(SIGINT);
    const std::string shown = job.ShownUntilTheEnd();
    EXPECT_EQ(job.Status(), 130);
    std::smatch match;
    ASSERT_TRUE(
        std::regex_search(shown, match,
                          std::regex("velmora: book.xlsx holds rows 1 to ([0-9]+) of 1 to " +
                                     std::string(kEndless) + "\r\n$")))
        << shown.substr(shown.size() > 300 ? shown.size() - 300 : 0);
    const long rows = std::stol(match[1]);
    EXPECT_EQ(
        Shell(std::string(PYTHON_WITH_OPENPYXL) + " '" + SHEET_ROWS + "' book.xlsx >sheets.txt"),
        0);
    // The runs' sheets hold the rows named, each below its header row.
    long held = 0;
    std::istringstream sheets(ReadFile("sheets.txt"));
    for (std::string line; std::getline(sheets, line);)
        if (std::smatch sheet;
            std::regex_search(line, sheet, std::regex("^Runs( \\([0-9]+\\))? ([0-9]+) ")))
            held += std::stol(sheet[2]) - 1;
    EXPECT_EQ(held, rows) << ReadFile("sheets.txt");
    // Against an empty table every row of the summary is printed.
    WriteFile("none.csv", "");
    EXPECT_EQ(Shell(std::string(PYTHON_WITH_OPENPYXL) + " '" + SUMMARY_SHEET +
                    "' book.xlsx none.csv >summary.txt"),
              0);
    const std::string summary = ReadFile("summary.txt");
    EXPECT_NE(summary.find("\n1\tretention time\t3\t" + std::to_string(rows - 3) + "\t1\t0\t"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("\nFigures of runs 1 to " + std::to_string(rows) + " of 1 to " +
                           kEndless + "\n"),
              std::string::npos)
        << summary;
}

TEST(VelmoraPosix, ShowsProgressOfALongJobOnlyOnATerminal) {
    TempFolder folder;
    fs::create_directory(std::to_string(kFolderIndex) + ".txt");
    TerminalJob job({"tabulate", "1", kEndless, "report.txt"});
    ASSERT_TRUE(WaitUntil([] { return LineCount("report.txt") > 7; }));
    PauseForASecond(job);
    ASSERT_TRUE(job.Shows(" of 2000000000 rows"));
    ASSERT_TRUE(job.Shows(" is a folder"));
    job.Signal(SIGINT);
    // Problems found while the progress line stands: the line is cleared, the problems printed
    // on lines of their own, and the progress line drawn again below them.
    EXPECT_TRUE(std::regex_search(
        job.ShownUntilTheEnd(),
        std::regex("\rvelmora: [0-9]+ of 2000000000 rows\r\033\\[Kvelmora: 1\\.txt to "
                   "999999\\.txt: cannot be opened: No such file or directory \\(999999 "
                   "files\\)\r\n\rvelmora: [0-9]+ of 2000000000 rows")));

    const pid_t child = fork();
    if (child == 0) {
        dup2(open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
        execl(VELMORA_EXE, "velmora", "tabulate", "1", kEndless, "report.txt", nullptr);
        _exit(127);
    }
    ASSERT_TRUE(WaitUntil([] { return LineCount("report.txt") > 7; }));
    kill(child, SIGSTOP);
    std::this_thread::sleep_for(1200ms);
    kill(child, SIGCONT);
    ASSERT_TRUE(WaitUntil([] { return LineCount("err.txt") >= 2; }));
    kill(child, SIGINT);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string err = ReadFile("err.txt");
    EXPECT_EQ(err.find('\r'), std::string::npos);
    EXPECT_EQ(err.find(" of 2000000000 rows"), std::string::npos);
    const std::string lines = "velmora: 1.txt to 999999.txt: cannot be opened: No such file or "
                              "directory (999999 files)\nvelmora: 1000000.txt: is a folder";
    EXPECT_EQ(err.substr(0, lines.size()), lines);
}

// A report to "-" on the terminal where the problems go gets no progress line among its rows.
TEST(VelmoraPosix, DrawsNoProgressOverAReportOnTheSameTerminal) {
    TempFolder folder;
    WriteFile("1.txt", kRunFile);
    TerminalJob job({"tabulate", "1", "20000", "-"});
    ASSERT_TRUE(job.Shows("               File 2 "));
    PauseForASecond(job);
    const std::string shown = job.ShownUntilTheEnd();
    EXPECT_EQ(job.Status(), 1);
    EXPECT_EQ(shown.find(" rows\r"), std::string::npos);
    EXPECT_EQ(shown.find("\033[K"), std::string::npos);
    EXPECT_NE(shown.find("velmora: 2.txt to 20000.txt: cannot be opened"), std::string::npos);
}

// Stopped at many moments, with every number of run files read at once: the report holds
// exactly the rows the last line names, however the signal and the row being written meet.
TEST(VelmoraPosix, AStoppedReportHoldsExactlyTheRowsItsLastLineNames) {
    TempFolder folder;
    for (int index = 1; index <= 300; ++index)
        WriteFile(std::to_string(index) + ".txt", kRunFile);
    std::mt19937 random(20261221);
    for (int run = 0; run < 40; ++run) {
        const std::string jobs = std::to_string(run % 4 == 0 ? 1 : 32);
        const int signal = run % 2 == 0 ? SIGINT : SIGTERM;
        const pid_t child = fork();
        if (child == 0) {
            dup2(open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
            execl(VELMORA_EXE, "velmora", "-j", jobs.c_str(), "tabulate", "1", kEndless,
                  "report.txt", nullptr);
            _exit(127);
        }
        // Most stops come among the run files that exist, some before the first row.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        kill(child, signal);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status)) { // the signal came before velmora had begun
            EXPECT_EQ(WTERMSIG(status), signal) << run;
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal) << run;
        const std::string err = ReadFile("err.txt");
        const std::string report = ReadFile("report.txt");
        if (report.empty()) // stopped before the report was begun
            continue;
        EXPECT_EQ(static_cast<long>(LineCount("report.txt")) - 6, RowsNamed(err, "\n"))
            << run << ": " << err.substr(err.rfind("velmora: "));
        EXPECT_EQ(report.back(), '\n');
    }
}

// Busy threads on every core while it lives, so that the signals of a test meet a loaded
// machine, on which the thread that a signal reaches may not run for a while.
class CoresBusy {
  public:
    CoresBusy() {
        for (unsigned core = 0; core < std::max(2U, std::thread::hardware_concurrency()); ++core)
            spinners.emplace_back([this] {
                while (!done.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~CoresBusy() {
        done = true;
        for (std::thread& spinner : spinners)
            spinner.join();
    }
    CoresBusy(const CoresBusy&) = delete;
    CoresBusy& operator=(const CoresBusy&) = delete;

  private:
    std::atomic<bool> done{false};
    std::vector<std::thread> spinners;
};

// SIGINT and, a millisecond later, SIGTERM, while 32 threads read run files on a loaded
// machine: the job ends with the first signal's status every time, whichever thread runs.
TEST(VelmoraPosix, EndsWithTheFirstOfTwoSignalsUnderLoad) {
    TempFolder folder;
    for (int index = 1; index <= 300; ++index)
        WriteFile(std::to_string(index) + ".txt", kRunFile);
    const CoresBusy busy;
    std::mt19937 random(20270103);
    for (int run = 0; run < 60; ++run) {
        const pid_t child = fork();
        if (child == 0) {
            dup2(open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
            execl(VELMORA_EXE, "velmora", "-j", "32", "tabulate", "1", kEndless, "report.txt",
                  nullptr);
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(5000 + random() % 40000));
        kill(child, SIGINT);
        std::this_thread::sleep_for(1ms);
        kill(child, SIGTERM);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status)) { // the signal came before velmora had begun
            EXPECT_EQ(WTERMSIG(status), SIGINT) << run;
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), 130) << run << ": " << ReadFile("err.txt");
    }
}

// Started as nohup starts it, with SIGHUP ignored, the job goes on when its terminal closes.
TEST(VelmoraPosix, KeepsASignalItWasStartedToIgnoreIgnored) {
    TempFolder folder;
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGHUP, SIG_IGN);
        dup2(open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
        execl(VELMORA_EXE, "velmora", "tabulate", "1", kEndless, "report.txt", nullptr);
        _exit(127);
    }
    ASSERT_TRUE(WaitUntil([] { return LineCount("report.txt") > 6; }));
    kill(child, SIGHUP);
    const std::size_t rows = LineCount("report.txt");
    int status = 0;
    // Ignored, the signal neither stops the job nor ends it: it goes on writing rows.
    EXPECT_TRUE(WaitUntil([&] {
        return waitpid(child, &status, WNOHANG) != 0 || LineCount("report.txt") > rows + 1000;
    }));
    EXPECT_EQ(waitpid(child, &status, WNOHANG), 0);
    kill(child, SIGTERM);
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 143);
}

// Standard output sent by the shell to a run file of the range, appending or not.
TEST(VelmoraPosix, NeverWritesTheReportOverARunFileThroughStandardOutput) {
    TempFolder folder;
    for (const char* redirection : {">>", ">"}) {
        WriteFile("3.txt", kRunFile);
        const int status = std::system((std::string("'") + VELMORA_EXE + "' tabulate 1 5 - " +
                                        redirection + " 3.txt 2>err.txt")
                                           .c_str());
        EXPECT_EQ(WEXITSTATUS(status), 2) << redirection;
        EXPECT_EQ(ReadFile("err.txt"), "velmora: standard output: is one of the run files of the "
                                       "range; nothing was written\n")
            << redirection;
    }
    EXPECT_EQ(ReadFile("3.txt"), ""); // what the shell's ">" emptied before velmora ran
}

// Standard output that the shell sent to the results table: refused as the table, which keeps
// what it held.
TEST(VelmoraPosix, NeverAppendsTheReportToTheResultsTable) {
    TempFolder folder;
    const std::string table = "header\n1 2 3 w -18 w w w w w 0.5\n";
    WriteFile("Testdata.txt", table);
    fs::create_symlink("Testdata.txt", "link.txt");
    for (const char* output : {"Testdata.txt", "link.txt"}) {
        const int status =
            Shell(std::string("'") + VELMORA_EXE + "' tabulate 1 3 - >> " + output + " 2>err.txt");
        EXPECT_EQ(WEXITSTATUS(status), 2) << output;
        EXPECT_EQ(ReadFile("err.txt"), "velmora: standard output: is the results table "
                                       "Testdata.txt; nothing was written\n")
            << output;
    }
    EXPECT_EQ(ReadFile("Testdata.txt"), table);
}

// A report that a run is writing, by its name or through standard output: a second run,
// either way, writes nothing and says so, and the report is the first run's alone.
TEST(VelmoraPosix, ASecondRunOnTheSameReportIsRefused) {
    TempFolder folder;
    WriteFile("1.txt", kRunFile);
    const pid_t first = fork();
    if (first == 0) {
        dup2(open("first.err", O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
        execl(VELMORA_EXE, "velmora", "-j", "4", "tabulate", "1", kEndless, "report.txt", nullptr);
        _exit(127);
    }
    ASSERT_TRUE(WaitUntil([] { return LineCount("report.txt") > 7; }));
    const std::string velmora = std::string("'") + VELMORA_EXE + "' ";
    for (const auto& [arguments, named] :
         {std::pair{"tabulate 1 10 report.txt", "report.txt"},
          std::pair{"--replace tabulate 1 10 report.txt", "report.txt"},
          std::pair{"tabulate 1 10 - >> report.txt", "standard output"}}) {
        const int status = Shell(velmora + arguments + " 2>second.err");
        EXPECT_EQ(WEXITSTATUS(status), 2) << arguments;
        EXPECT_EQ(ReadFile("second.err"), std::string("velmora: ") + named +
                                              " is being written by another program; nothing "
                                              "was written\n")
            << arguments;
    }
    kill(first, SIGTERM);
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 143);
    const std::string report = ReadFile("report.txt");
    EXPECT_EQ(report.find("End File Index:     10\n"), std::string::npos);
    EXPECT_EQ(static_cast<long>(LineCount("report.txt")) - 6,
              RowsNamed(ReadFile("first.err"), "\n"));
    // Let go, the report is written again.
    EXPECT_EQ(WEXITSTATUS(Shell(velmora + "tabulate 1 1 report.txt")), 0);
}

// A sort stopped at many moments: the fifteen group files are either all new or all as they
// were, the last line says which, and no temporary file is left behind.
TEST(VelmoraPosix, AStoppedSortChangesAllGroupFilesOrNone) {
    TempFolder folder;
    std::string table = "header\n";
    for (int record = 0; record < 60000; ++record)
        table += "1 " + std::to_string(record % 15 + 1) + " 3 w -18 w w w w w 0.5\n";
    WriteFile("Testdata.txt", table);
    ASSERT_EQ(Velmora("sort").status, 0);
    std::vector<std::string> names, sorted;
    for (int group = 1; group <= 15; ++group) {
        names.push_back((group < 10 ? "vat0" : "vat") + std::to_string(group) + ".txt");
        sorted.push_back(ReadFile(names.back()));
    }
    const std::regex kStopped("^velmora: stopped while (reading Testdata|writing vat[0-9]+)\\.txt; "
                              "no group file was changed\n$");
    std::mt19937 random(20261221);
    for (int run = 0; run < 20; ++run) {
        for (const std::string& name : names)
            WriteFile(name, "old");
        fs::remove("err.txt");
        const pid_t child = fork();
        if (child == 0) {
            dup2(open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
            execl(VELMORA_EXE, "velmora", "sort", nullptr);
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
        kill(child, SIGINT);
        int status = 0;
        waitpid(child, &status, 0);
        const std::string err = ReadFile("err.txt");
        // Either it ran to its end, or it was ended before it had begun (with no line then), or
        // it stopped before the group files took their places: none changed then.
        const bool ranToItsEnd = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ranToItsEnd) {
            EXPECT_EQ(err, "") << run;
        } else if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 130) << run;
            EXPECT_TRUE(std::regex_match(err, kStopped)) << run << ": " << err;
        }
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(ReadFile(names[i]), ranToItsEnd ? sorted[i] : "old")
                << run << " " << names[i];
        for (const fs::directory_entry& entry : fs::directory_iterator("."))
            EXPECT_TRUE(std::regex_match(entry.path().filename().string(),
                                         std::regex("vat[0-9]{2}\\.txt|Testdata\\.txt|err\\.txt")))
                << run << ": " << entry.path() << " is left";
    }
}

} // namespace
