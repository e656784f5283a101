#pragma once

#include "Text/TextReader.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

// Waits for the run files of a range as an instrument writes them, one after the other. A run
// file is complete when it reads whole (a header line and eight peak lines, nothing missing) and
// its size and modification time have stayed the same over the settle time: seen so at two
// looks that far apart, or last modified longer ago than that and the two seconds by which file
// systems may round the time. It looks about once a look
// time, asleep in between but for a glance at the stop request every tenth of it.
class TRunFileFollower {
  public:
    struct Settings {
        std::chrono::milliseconds settle{2000};
        std::optional<std::chrono::milliseconds> idle; // unset: waits for as long as it takes
        std::chrono::milliseconds look{1000};
    };
    enum class Outcome {
        Complete, // the run file is complete
        Skipped,  // a later run file of the range is complete while this one is not
        Idle,     // no run file became complete over the idle time
        Stopped,  // a stop was asked for
    };
    using StopAsked = std::function<bool()>;
    // Told of the index that it begins to wait for, once, when that is not complete at once.
    using WaitHandler = std::function<void(int index)>;

    TRunFileFollower(int endIndex, const Settings& settings, StopAsked stopAsked,
                     WaitHandler waiting);

    // Waits until run file index is complete or was skipped, or for the idle time, or a stop.
    Outcome Await(int index);

    // How many later run files are looked at for one that shows this one skipped.
    static constexpr int kLookAhead = 8;

  private:
    using Clock = std::chrono::steady_clock;
    // What a run file was when it was first seen as it is.
    struct Sighting {
        std::uintmax_t size = 0;
        std::int64_t modified = 0;
        Clock::time_point since;
        bool readsWhole = false;
        bool read = false;
    };
    bool Complete(int index);
    bool SkippedBy(int index);
    bool Sleep();

    int end;
    Settings settings;
    StopAsked stopAsked;
    WaitHandler waiting;
    TTextReader reader;
    std::map<int, Sighting> seen;
    Clock::time_point lastComplete = Clock::now();
};
