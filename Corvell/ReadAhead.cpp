#include "ReadAhead.h"

#include "Files/StopSignalsHeld.h"
#include "RunFileName.h"

#include <algorithm>
#include <system_error>

namespace {

// Batches of up to 16 run files, smaller when the range is short, so that every worker gets
// a few of them.
std::int64_t BatchSize(std::int64_t files, std::int64_t workers) {
    return std::clamp<std::int64_t>(files / (4 * workers), 1, 16);
}

} // namespace

TReadAhead::TReadAhead(std::int64_t from, std::int64_t to, int threads,
                       std::optional<FileIdentity> reportIdentity, NumberStyle numberStyle)
    : first(from), last(to), batchSize(BatchSize(to - from + 1, std::max(threads, 1))),
      batchCount((to - from + batchSize) / batchSize), report(reportIdentity), style(numberStyle) {
    const auto count = static_cast<std::size_t>(std::max(threads, 1));
    // Twice as many batches as workers, so that one slow file does not leave the others idle.
    window.resize(2 * count);
    workers.reserve(count);
    // The workers start with the stop signals held, so that those reach the main thread only,
    // in the order they were sent.
    const TStopSignalsHeld held;
    for (std::size_t started = 0; started < count; ++started) {
        try {
            const std::lock_guard<std::mutex> lock(mutex);
            workers.emplace_back(&TReadAhead::Work, this);
            ++workersRunning;
        } catch (const std::system_error&) {
            if (workers.empty())
                throw; // no thread at all: the caller must read in turn
            break;     // the system allows no more threads: fewer read at once
        }
    }
}

TReadAhead::~TReadAhead() {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        ending = true;
    }
    roomToRead.notify_all();
    for (std::thread& worker : workers)
        worker.join();
}

bool TReadAhead::End(std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(mutex);
    ending = true;
    roomToRead.notify_all();
    return workerEnded.wait_for(lock, wait, [this] { return workersRunning == 0; });
}

bool TReadAhead::Next(std::chrono::milliseconds wait, RunFileRead& read) {
    if (takenAt == taken.size()) {
        std::unique_lock<std::mutex> lock(mutex);
        Batch& batch = Slot(nextToTake);
        if (!readyToTake.wait_for(lock, wait, [&batch] { return batch.ready; }))
            return false;
        taken.swap(batch.reads); // the slot keeps the vector taken before, to fill anew
        batch.ready = false;
        ++nextToTake;
        lock.unlock();
        roomToRead.notify_one(); // the window has room for one more batch
        takenAt = 0;
    }
    read = std::move(taken[takenAt++]);
    return true;
}

void TReadAhead::Work() {
    TTextReader reader;
    std::vector<RunFileRead> reads;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        roomToRead.wait(lock, [this] {
            return ending || nextToRead == batchCount ||
                   nextToRead - nextToTake < static_cast<std::int64_t>(window.size());
        });
        if (ending || nextToRead == batchCount) {
            --workersRunning;
            workerEnded.notify_all();
            return;
        }
        const std::int64_t number = nextToRead++;
        lock.unlock();
        ReadBatch(number, reader, reads);
        lock.lock();
        Batch& batch = Slot(number);
        batch.reads.swap(reads);
        batch.ready = true;
        if (number == nextToTake)
            readyToTake.notify_one();
    }
}

// Reads the run files of batch number into reads; stops early when the pool ends, as then
// nobody takes them.
void TReadAhead::ReadBatch(std::int64_t number, TTextReader& reader,
                           std::vector<RunFileRead>& reads) {
    const std::int64_t from = first + number * batchSize;
    const std::int64_t to = std::min(from + batchSize - 1, last);
    reads.resize(static_cast<std::size_t>(to - from + 1));
    for (std::int64_t index = from; index <= to && !ending; ++index)
        ReadRunFile(reader, RunFileName(static_cast<int>(index)), report, style,
                    reads[static_cast<std::size_t>(index - from)]);
}
