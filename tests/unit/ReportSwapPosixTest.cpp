// A report whose name another program swaps, all the while, for a link to the results table or
// to a run file (renameat2's exchange, which POSIX systems other than Linux lack).

#include "Corvell/Data.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kRunFile = "header\n1 1 1\n2 2 2\n3 3 3\n4 4 4\n5 5 5\n6 6 6\n7 7 7\n8 8 8\n";
const std::string kTable = "header\n1 2 3 w -18 w w w w w 0.5\n";

// Exchanges the entry out.txt with the entry toTable.txt or toRunFile.txt, at random, over and
// over, until the object ends.
class Swapper {
  public:
    Swapper()
        : thread([this] {
              std::minstd_rand random(20270103);
              while (!stop) {
                  const char* other = random() % 2 == 0 ? "toTable.txt" : "toRunFile.txt";
                  renameat2(AT_FDCWD, "out.txt", AT_FDCWD, other, RENAME_EXCHANGE);
                  ++swaps;
              }
          }) {}
    ~Swapper() {
        stop = true;
        thread.join();
    }
    Swapper(const Swapper&) = delete;
    Swapper& operator=(const Swapper&) = delete;

    // Waits, a second at most, until the swaps have begun.
    bool Begun() const {
        const auto deadline = std::chrono::steady_clock::now() + 1s;
        while (swaps < 100 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        return swaps >= 100;
    }

  private:
    std::atomic<bool> stop = false;
    std::atomic<long> swaps = 0;
    std::thread thread;
};

// Whatever out.txt stands for when the run opens it, the report is written only over a report,
// and refused as what the name has become otherwise; the table and run file 3 stay as they were.
TEST(TDataStore, AReportWhoseNameIsSwappedForALinkIsRefusedEveryTime) {
    TempFolder folder;
    WriteFile("3.txt", kRunFile);
    WriteFile("Testdata.txt", kTable);
    WriteFile("out.txt", "");
    fs::create_symlink("Testdata.txt", "toTable.txt");
    fs::create_symlink("3.txt", "toRunFile.txt");
    if (renameat2(AT_FDCWD, "toTable.txt", AT_FDCWD, "toRunFile.txt", RENAME_EXCHANGE) != 0)
        GTEST_SKIP() << "this file system exchanges no names";
    std::map<TDataStore::Failure, int> outcomes;
    {
        const Swapper swapper;
        ASSERT_TRUE(swapper.Begun());
        for (int run = 0; run < 1000; ++run) {
            TDataStore store;
            store.SetJobs(1);
            store.Tabulate(1, 5, "out.txt");
            ++outcomes[store.LastFailure()];
            ASSERT_EQ(ReadFile("Testdata.txt"), kTable) << run;
            ASSERT_EQ(ReadFile("3.txt"), kRunFile) << run;
        }
    }
    outcomes.erase(TDataStore::Failure::None);
    outcomes.erase(TDataStore::Failure::OutputNotReport);
    outcomes.erase(TDataStore::Failure::OutputIsRunFile);
    EXPECT_TRUE(outcomes.empty()) << "another outcome: "
                                  << static_cast<int>(outcomes.begin()->first);
}

} // namespace
