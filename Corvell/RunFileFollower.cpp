#include "RunFileFollower.h"

#include "Files/FullPath.h"
#include "RunFile.h"
#include "RunFileName.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <thread>

namespace {

constexpr int kGlancesPerLook = 10;
// The coarsest modification time a file system keeps (FAT: 2 seconds; the standard library on
// Windows gives whole seconds): a file counts as settled by its age only beyond that.
constexpr std::chrono::seconds kTimeResolution{2};

} // namespace

TRunFileFollower::TRunFileFollower(int endIndex, const Settings& wanted, StopAsked stop,
                                   WaitHandler handler)
    : end(endIndex), settings(wanted), stopAsked(std::move(stop)), waiting(std::move(handler)) {}

TRunFileFollower::Outcome TRunFileFollower::Await(int index) {
    seen.erase(seen.begin(), seen.lower_bound(index));
    for (bool first = true;; first = false) {
        if (stopAsked())
            return Outcome::Stopped;
        const bool complete = Complete(index);
        if (complete || SkippedBy(index)) {
            lastComplete = Clock::now();
            return complete ? Outcome::Complete : Outcome::Skipped;
        }
        if (settings.idle && Clock::now() - lastComplete >= *settings.idle)
            return Outcome::Idle;
        if (first)
            waiting(index);
        if (!Sleep())
            return Outcome::Stopped;
    }
}

// Whether a later run file of the range, among the next few, is complete.
bool TRunFileFollower::SkippedBy(int index) {
    const std::int64_t last =
        std::min(static_cast<std::int64_t>(end), static_cast<std::int64_t>(index) + kLookAhead);
    for (std::int64_t later = static_cast<std::int64_t>(index) + 1; later <= last; ++later)
        if (Complete(static_cast<int>(later)))
            return true;
    return false;
}

bool TRunFileFollower::Complete(int index) {
    const std::string name = RunFileName(index);
    const std::filesystem::path path = OpeningPath(name);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    const std::uintmax_t size = error ? 0 : std::filesystem::file_size(path, error);
    const std::filesystem::file_time_type written =
        error ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, error);
    if (error || !std::filesystem::is_regular_file(status)) {
        seen.erase(index);
        return false;
    }
    const std::int64_t modified = written.time_since_epoch().count();
    const Clock::time_point now = Clock::now();
    const auto found = seen.find(index);
    if (found == seen.end() || found->second.size != size || found->second.modified != modified) {
        // A file last written longer ago than the settle time has settled already.
        const auto age = std::filesystem::file_time_type::clock::now() - written;
        const bool settled = age >= settings.settle + kTimeResolution;
        seen[index] = {size, modified, settled ? now - settings.settle : now, false, false};
    }
    Sighting& sighting = seen[index];
    if (now - sighting.since < settings.settle)
        return false;
    if (!sighting.read) {
        RunFileRead read;
        ReadRunFile(reader, name, std::nullopt, NumberStyle::Shortest, read);
        sighting.read = true;
        sighting.readsWhole = read.problems.empty();
    }
    return sighting.readsWhole;
}

// Sleeps for a look time, glancing at the stop request; false when a stop came.
bool TRunFileFollower::Sleep() {
    for (int glance = 0; glance < kGlancesPerLook; ++glance) {
        std::this_thread::sleep_for(settings.look / kGlancesPerLook);
        if (stopAsked())
            return false;
    }
    return true;
}
