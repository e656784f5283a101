#pragma once

#include "RunFile.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Reads the run files of an index range on a pool of threads, ahead of the one who takes them
// in index order. Each worker reads a batch of consecutive run files at a time, so that the
// threads meet once a batch, not once a file; at most a bounded window of batches is read
// ahead of the one taken next, so that memory stays the same whatever the length of the range.
class TReadAhead {
  public:
    // Starts a pool of that many threads (at least one) on the run files of from to to, none of
    // which is read when it is the report (of identity report), their numbers written in style.
    // Raises std::system_error when the system starts no thread at all.
    TReadAhead(std::int64_t from, std::int64_t to, int threads, std::optional<FileIdentity> report,
               NumberStyle style);
    // Ends the workers as End does, waiting as long as that takes.
    ~TReadAhead();
    TReadAhead(const TReadAhead&) = delete;
    TReadAhead& operator=(const TReadAhead&) = delete;

    // Moves the read of the next index into read once it is ready; false when it was not
    // ready within wait. Call it no more often than the range has indices.
    bool Next(std::chrono::milliseconds wait, RunFileRead& read);
    // Asks the workers to end after the file each is reading; true once all have ended, false
    // when some had not within wait.
    bool End(std::chrono::milliseconds wait);

  private:
    struct Batch {
        bool ready = false;
        std::vector<RunFileRead> reads;
    };
    void Work();
    void ReadBatch(std::int64_t number, TTextReader& reader, std::vector<RunFileRead>& reads);
    Batch& Slot(std::int64_t number) {
        return window[static_cast<std::size_t>(number) % window.size()];
    }

    const std::int64_t first;
    const std::int64_t last;
    const std::int64_t batchSize;
    const std::int64_t batchCount;
    const std::optional<FileIdentity> report;
    const NumberStyle style;
    std::atomic<bool> ending = false;
    std::mutex mutex; // guards the window and the batch numbers
    std::condition_variable readyToTake;
    std::condition_variable roomToRead;
    std::condition_variable workerEnded;
    std::size_t workersRunning = 0;
    std::vector<Batch> window;
    std::int64_t nextToRead = 0; // batch numbers, from 0
    std::int64_t nextToTake = 0;
    // The taker's own: the batch it took last, and the next read in it.
    std::vector<RunFileRead> taken;
    std::size_t takenAt = 0;
    std::vector<std::thread> workers;
};
