// The read-ahead while a run file cannot be read for a while, as on a stalled file server: the
// wait handler keeps being called, and a stop takes effect at once. POSIX only: the stalled
// run file is a named pipe.

#include "Corvell/Data.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const std::string kGood = "header\n1 1 1\n2 2 2\n3 3 3\n4 4 4\n5 5 5\n6 6 6\n7 7 7\n8 8 8\n";

// A run file whose reading blocks until the test lets it go: a named pipe, which a reader
// cannot open until a writer has. If the test never lets it go, it is let go after a minute,
// so that a failing test ends.
class BlockingRunFile {
  public:
    explicit BlockingRunFile(const char* pipeName) : name(pipeName) {
        EXPECT_EQ(mkfifo(name, 0600), 0);
        watchdog = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!released.wait_for(lock, std::chrono::minutes(1), [this] { return done; }))
                WriteAndClose(O_NONBLOCK); // fails when no reader waits for it
        });
    }
    ~BlockingRunFile() {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        released.notify_all();
        watchdog.join();
    }
    BlockingRunFile(const BlockingRunFile&) = delete;
    BlockingRunFile& operator=(const BlockingRunFile&) = delete;

    // Lets the reading go on: the run file then holds a good run.
    void Release() {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!done)
            WriteAndClose(0);
        done = true;
    }

  private:
    // Opens the pipe for writing, which waits for the reader unless flags say O_NONBLOCK, and
    // gives the reader a good run file.
    void WriteAndClose(int flags) {
        const int pipe = open(name, O_WRONLY | flags);
        if (pipe < 0)
            return;
        EXPECT_EQ(write(pipe, kGood.data(), kGood.size()), static_cast<ssize_t>(kGood.size()));
        close(pipe);
    }

    const char* name;
    std::mutex mutex;
    std::condition_variable released;
    bool done = false;
    std::thread watchdog;
};

TEST(TDataStore, CallsTheWaitHandlerWhileARunFileIsRead) {
    TempFolder folder;
    WriteFile("1.txt", kGood);
    WriteFile("3.txt", kGood);
    BlockingRunFile blocking("2.txt");
    TDataStore store;
    std::vector<std::string> events;
    store.SetProgressHandler(
        [&](std::int64_t rows, std::int64_t) { events.push_back("row " + std::to_string(rows)); });
    // On a busy machine the other run files may keep the next row waiting too.
    store.SetWaitHandler([&](std::int64_t rows, std::int64_t all) {
        EXPECT_EQ(all, 3);
        if (rows != 1)
            return;
        if (events.back() != "waiting for row 2")
            events.push_back("waiting for row 2");
        blocking.Release();
    });
    ASSERT_TRUE(store.Tabulate(1, 3, "report.txt"));
    EXPECT_EQ(events, (std::vector<std::string>{"row 1", "waiting for row 2", "row 2", "row 3"}));
}

// Close pressed while a run file on a stalled server is being read: the stop takes effect at
// once, and the wait handler keeps the window alive until the read comes back.
TEST(TDataStore, StopsWhileARunFileIsReadAndWaitsForItAlive) {
    TempFolder folder;
    WriteFile("1.txt", kGood);
    WriteFile("3.txt", kGood);
    BlockingRunFile blocking("2.txt");
    TDataStore store;
    bool stopped = false;
    int waitsAfterStop = 0;
    store.SetWaitHandler([&](std::int64_t rows, std::int64_t) {
        if (stopped) {
            ++waitsAfterStop;
            blocking.Release();
        } else if (rows == 1) { // waiting for row 2, whose run file is stalled
            store.Stop();
            stopped = true;
        }
    });
    EXPECT_FALSE(store.Tabulate(1, 3, "report.txt"));
    EXPECT_EQ(store.LastFailure(), TDataStore::Failure::Stopped);
    EXPECT_GE(waitsAfterStop, 1);
    const std::string report = ReadFile("report.txt");
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 7); // the title block and row 1
}
} // namespace
