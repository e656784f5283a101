// velmora tabulate --follow while a writer of the test writes the run files slowly, a few bytes
// at a time, as an instrument does: what a reader finds of the report at any moment is whole,
// and a stop at any moment leaves what the stop line names.
#include "VelmoraRunner.h"
#include "tests/support/RunFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The run file of index, its first peak's area the index.
std::string RunFileOf(int index) {
    return "header\n1 1 " + std::to_string(index) + "\n" +
           kEightPeakLines.substr(kEightPeakLines.find('\n') + 1);
}

// Writes the files given to it on a thread of its own, one after the other, each a few bytes
// at a time with a pause after each, as an instrument writes its run files.
class SlowWriter {
  public:
    SlowWriter() : thread([this] { Run(); }) {}
    ~SlowWriter() {
        {
            const std::lock_guard lock(mutex);
            ending = true;
        }
        given.notify_all();
        thread.join();
    }
    SlowWriter(const SlowWriter&) = delete;
    SlowWriter& operator=(const SlowWriter&) = delete;

    // Writes the first bytes of content as the file name (all of it by default), after the
    // files given before.
    void Write(const std::string& name, const std::string& content,
               std::size_t bytes = std::string::npos) {
        {
            const std::lock_guard lock(mutex);
            files.push_back({name, content.substr(0, bytes), bytes != std::string::npos});
        }
        given.notify_all();
    }
    // Whether every file given is written.
    bool Done() {
        const std::lock_guard lock(mutex);
        return files.empty() && !busy;
    }

  private:
    struct File {
        std::string name;
        std::string content;
        bool start; // only the start of the file, to be gone on with after it
    };
    static constexpr std::size_t kBytesAtATime = 7;

    void Run() {
        for (;;) {
            File file;
            {
                std::unique_lock lock(mutex);
                given.wait(lock, [this] { return ending || !files.empty(); });
                if (files.empty())
                    return;
                file = files.front();
                files.pop_front();
                busy = true;
            }
            WriteSlowly(file);
            const std::lock_guard lock(mutex);
            busy = false;
        }
    }
    // Each piece goes after what the file holds: the rest of a file begun is given whole.
    static void WriteSlowly(const File& file) {
        const std::string before = fs::exists(file.name) && !file.start ? ReadFile(file.name) : "";
        std::ofstream out(file.name, std::ios::binary | std::ios::app);
        for (std::size_t at = before.size(); at < file.content.size(); at += kBytesAtATime) {
            out << file.content.substr(at, kBytesAtATime) << std::flush;
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    }

    std::mutex mutex;
    std::condition_variable given;
    std::deque<File> files;
    bool busy = false;
    bool ending = false;
    std::thread thread;
};

// velmora started with arguments (words without quotes), its standard error a file, while the
// test goes on.
class Job {
  public:
    explicit Job(const std::string& arguments) {
        std::vector<std::string> words = {"velmora"};
        std::istringstream split(arguments);
        for (std::string word; split >> word;)
            words.push_back(word);
        std::vector<char*> argv;
        argv.reserve(words.size() + 1);
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        child = fork();
        if (child == 0) {
            const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int none = open("/dev/null", O_RDWR);
            dup2(none, 0);
            dup2(none, 1);
            dup2(err, 2);
            execv(VELMORA_EXE, argv.data());
            _exit(127);
        }
    }
    ~Job() {
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    void Stop() { kill(child, SIGINT); }
    // Whether it ended within the deadline; then its status and its last line.
    bool Ended() {
        int wait = 0;
        const bool ended = WaitUntil([&] { return waitpid(child, &wait, WNOHANG) == child; });
        if (ended) {
            child = -1;
            status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
            const std::string err = ReadFile("err.txt");
            const std::size_t start = err.rfind('\n', err.size() - 2);
            last = err.substr(start == std::string::npos ? 0 : start + 1);
        }
        return ended;
    }
    int status = -1;
    std::string last;

  private:
    pid_t child = -1;
};

// The rows that a stop line names, "...holds rows 1 to 4 of 1 to 6..." or "...holds no rows
// of...", and the command that goes on; -1 for a line that names none.
long RowsNamed(const std::string& line, const std::string& output, std::string& goOn) {
    std::smatch match;
    if (!std::regex_search(line, match,
                           std::regex("^velmora: " + output +
                                      " holds (no rows|rows 1 to ([0-9]+)) of 1 to [0-9]+"
                                      "(; to go on: velmora (.*))?\n$")))
        return -1;
    goOn = match[4];
    return match[2].matched ? std::stol(match[2]) : 0;
}

// The first lines of text.
std::string FirstLines(const std::string& text, std::size_t lines) {
    std::size_t end = 0;
    for (std::size_t line = 0; line < lines && end != std::string::npos; ++line)
        end = text.find('\n', end) + 1;
    return text.substr(0, end);
}

// What an independent reader (openpyxl) reads of the workbook at path; "" when it cannot.
std::string ReadBack(const std::string& path) {
    const int status = Shell(std::string(PYTHON_WITH_OPENPYXL) + " '" + WORKBOOK_READER + "' '" +
                             path + "' >read-back.txt 2>read-back.err");
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ReadFile("read-back.txt") : "";
}

// The lines of one sheet of a read-back, from its own "sheet" line to the next one.
std::string Sheet(const std::string& readBack, const std::string& name) {
    const std::size_t start = readBack.find("sheet " + name + " frozen");
    if (start == std::string::npos)
        return "";
    const std::size_t end = readBack.find("\nsheet ", start);
    return readBack.substr(start, end == std::string::npos ? end : end + 1 - start);
}

// Watches a workbook that is put in its place again and again: each one found is kept, under
// a name of its own, as it was.
class WorkbookWatch {
  public:
    explicit WorkbookWatch(std::string watched) : path(std::move(watched)) {}
    // Keeps the workbook in place if it is another than the last one kept; its rows of runs
    // then, as the Runs sheet holds them.
    long Look() {
        struct stat status {};
        if (stat(path.c_str(), &status) != 0 || status.st_size == 0 ||
            (status.st_ino == inode && status.st_mtim.tv_sec == modified.tv_sec &&
             status.st_mtim.tv_nsec == modified.tv_nsec))
            return rows;
        inode = status.st_ino;
        modified = status.st_mtim;
        const std::string kept = "seen-" + std::to_string(books.size()) + ".xlsx";
        fs::copy_file(path, kept, fs::copy_options::overwrite_existing);
        books.push_back(kept);
        const std::string runs = Sheet(ReadBack(kept), "Runs");
        rows = static_cast<long>(std::count(runs.begin(), runs.end(), '\n')) - 2;
        return rows;
    }
    const std::vector<std::string>& Kept() const { return books; }

  private:
    std::string path;
    ino_t inode = 0;
    timespec modified{};
    long rows = -1;
    std::vector<std::string> books;
};

// A workbook followed while its run files are written slowly: run 4 never comes and run 6 is
// begun before run 5. Each time a row waits, the workbook in place holds the rows so far,
// whole: its runs' rows those of the whole range's workbook, its summary and charts of them.
// A stop leaves the rows its line names; followed again, the workbook is that of the range.
TEST(FollowedWhileWritten, AWorkbookHoldsWholeRowsAtEveryMoment) {
    TempFolder folder;
    SlowWriter writer;
    WorkbookWatch watch("book.xlsx");
    const auto rowsInPlace = [&](long rows) {
        return WaitUntil([&] { return watch.Look() == rows; });
    };
    const std::string follow = "tabulate --follow --settle 0.3 1 8 book.xlsx";
    {
        Job stopped(follow);
        writer.Write("1.txt", RunFileOf(1));
        ASSERT_TRUE(rowsInPlace(1));
        writer.Write("2.txt", RunFileOf(2));
        ASSERT_TRUE(rowsInPlace(2));
        stopped.Stop();
        ASSERT_TRUE(stopped.Ended());
        EXPECT_EQ(stopped.status, 130);
        EXPECT_EQ(stopped.last, "velmora: book.xlsx holds rows 1 to 2 of 1 to 8\n");
        const std::string runs = Sheet(ReadBack("book.xlsx"), "Runs");
        EXPECT_EQ(std::count(runs.begin(), runs.end(), '\n'), 4) << runs;
    }
    Job job(follow);
    writer.Write("3.txt", RunFileOf(3));
    ASSERT_TRUE(rowsInPlace(3));
    const std::string sixth = RunFileOf(6);
    writer.Write("6.txt", sixth, sixth.size() / 2);
    writer.Write("5.txt", RunFileOf(5));
    ASSERT_TRUE(rowsInPlace(5)); // run 4 skipped once run 5 is complete
    writer.Write("6.txt", sixth);
    ASSERT_TRUE(rowsInPlace(6));
    writer.Write("7.txt", RunFileOf(7));
    ASSERT_TRUE(rowsInPlace(7));
    writer.Write("8.txt", RunFileOf(8));
    ASSERT_TRUE(job.Ended());
    EXPECT_EQ(job.status, 1);
    EXPECT_EQ(job.last, "velmora: 1 of 8 run files were missing or incomplete\n");
    ASSERT_EQ(Velmora("tabulate 1 8 whole.xlsx").status, 1);
    const std::string whole = ReadBack("whole.xlsx");
    ASSERT_NE(whole, "");
    EXPECT_EQ(ReadBack("book.xlsx"), whole);
    // Each workbook found in place: a prefix of the whole one's runs, and the summary and
    // trend lines of just those runs, as a report of them alone gives them.
    const std::string wholeRuns = Sheet(whole, "Runs");
    for (const std::string& seen : watch.Kept()) {
        SCOPED_TRACE(seen);
        const std::string book = ReadBack(seen);
        const std::string runs = Sheet(book, "Runs");
        const long rows = static_cast<long>(std::count(runs.begin(), runs.end(), '\n')) - 2;
        ASSERT_GE(rows, 0) << book;
        EXPECT_EQ(runs, FirstLines(wholeRuns, static_cast<std::size_t>(rows) + 2));
        if (rows == 0 || rows == 8)
            continue;
        fs::remove("part.xlsx");
        ASSERT_EQ(Velmora("tabulate 1 " + std::to_string(rows) + " part.xlsx").status,
                  rows >= 4 ? 1 : 0);
        const std::string part = ReadBack("part.xlsx");
        const std::string covered = "runs 1 to " + std::to_string(rows) + " of 1 to ";
        std::string summary = Sheet(part, "Summary");
        const std::string ofPart = covered + std::to_string(rows);
        if (const std::size_t at = summary.find(ofPart); at != std::string::npos)
            summary.replace(at, ofPart.size(), covered + "8");
        EXPECT_EQ(Sheet(book, "Summary"), summary);
        EXPECT_EQ(Sheet(book, "Trend lines"), Sheet(part, "Trend lines"));
    }
}

// Past the runs whose values the summary holds in memory, the workbook in place takes the rest
// of them from the summary's temporary file, and the problems of rows on either side from its
// own: it is the workbook of the same runs that one reading gives, but for the range it names.
TEST(FollowedWhileWritten, AWorkbookPastTheValuesHeldInMemoryIsWhole) {
    TempFolder folder;
    constexpr int kRuns = 16400; // the summary holds 16,384 runs' values in memory
    for (int index = 1; index <= kRuns; ++index)
        if (index != 16390) // missing
            WriteFile(std::to_string(index) + ".txt", index == 5 ? "header\n1 1 1\n" : kRunFile);
    Job job("tabulate --follow --settle 0 1 " + std::to_string(kRuns + 1) + " book.xlsx");
    ASSERT_TRUE(
        WaitUntil([] { return fs::exists("book.xlsx") && fs::file_size("book.xlsx") > 0; }));
    fs::copy_file("book.xlsx", "seen.xlsx");
    job.Stop();
    ASSERT_TRUE(job.Ended());
    EXPECT_EQ(job.last, "velmora: book.xlsx holds rows 1 to 16400 of 1 to 16401\n");
    ASSERT_EQ(Velmora("tabulate 1 " + std::to_string(kRuns) + " whole.xlsx").status, 1);
    std::string whole = ReadBack("whole.xlsx");
    ASSERT_NE(whole, "");
    const std::string range = "runs 1 to 16400 of 1 to 1640";
    const std::size_t at = whole.find(range + "0");
    ASSERT_NE(at, std::string::npos);
    whole.replace(at, range.size() + 1, range + "1");
    EXPECT_EQ(ReadBack("seen.xlsx"), whole);
}

// A followed text report stopped at several moments (before its first row, between rows, while
// a run file is half written, as rows are written) holds exactly the rows that its stop line
// names; the command that the line names goes on, and in the end the report holds every row
// once, as one reading of the run files gives it.
TEST(FollowedWhileWritten, AStopAtAnyMomentLeavesTheRowsItsLineNames) {
    TempFolder folder;
    SlowWriter writer;
    std::string command = "tabulate --follow --settle 0.2 1 6 report.csv";
    const std::size_t headLines = 1;
    std::vector<std::string> rowsWritten; // by each job in turn, as its stop line names them
    // Runs the command, lets the writer go on, and stops it once ready() holds; false when the
    // report does not hold what the stop line names.
    const auto stopOnce = [&](const std::function<void()>& write,
                              const std::function<bool()>& ready) {
        Job job(command);
        write();
        EXPECT_TRUE(WaitUntil(ready));
        job.Stop();
        EXPECT_TRUE(job.Ended());
        EXPECT_EQ(job.status, 130) << job.last;
        std::string goOn;
        const long rows = RowsNamed(job.last, "report.csv", goOn);
        EXPECT_GE(rows, 0) << job.last;
        EXPECT_EQ(LineCount("report.csv"), headLines + static_cast<std::size_t>(rows));
        rowsWritten.push_back(ReadFile("report.csv"));
        const std::string resume = "--resume ";
        EXPECT_EQ(goOn, resume + command.substr(command.starts_with(resume) ? resume.size() : 0));
        command = goOn;
    };
    const auto lines = [](std::size_t count) {
        return [count] { return LineCount("report.csv") >= count; };
    };
    stopOnce([] {}, lines(headLines));
    stopOnce(
        [&] {
            writer.Write("1.txt", RunFileOf(1));
            writer.Write("2.txt", RunFileOf(2));
        },
        [&] { return writer.Done() && LineCount("report.csv") == headLines + 2; });
    // Run 3 never comes: run 4 is begun, and the stop comes while it is half written.
    const std::string fourth = RunFileOf(4);
    stopOnce([&] { writer.Write("4.txt", fourth, fourth.size() / 2); },
             [&] { return writer.Done(); });
    // Stopped as soon as rows are written: perhaps with a row under way.
    stopOnce(
        [&] {
            writer.Write("4.txt", fourth);
            writer.Write("5.txt", RunFileOf(5));
        },
        lines(headLines + 3));
    Job last(command);
    writer.Write("6.txt", RunFileOf(6));
    ASSERT_TRUE(last.Ended());
    EXPECT_EQ(last.status, 0) << last.last; // run 3's problem was said before
    ASSERT_EQ(Velmora("tabulate 1 6 whole.csv").status, 1);
    const std::string whole = ReadFile("whole.csv");
    EXPECT_EQ(ReadFile("report.csv"), whole);
    // What each stop left is the start of the whole report.
    for (const std::string& left : rowsWritten)
        EXPECT_EQ(whole.substr(0, left.size()), left);
}

} // namespace
