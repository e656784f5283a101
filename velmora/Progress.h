#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// Shows "done of all" on standard error while a long job runs: only when standard error is a
// terminal, and only once the job has run for a second. The line is cleared when it ends.
class Progress {
  public:
    explicit Progress(std::string unit);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Update(std::int64_t done, std::int64_t all);

  private:
    using Clock = std::chrono::steady_clock;
    std::string unit;
    bool terminal;
    bool shown = false;
    Clock::time_point started = Clock::now();
    Clock::time_point lastShown;
};
