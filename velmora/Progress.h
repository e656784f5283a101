#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// Shows "done of all" on standard error while a long job runs: only when standard error is a
// terminal, and only once the job has run for a second. The line is cleared when it ends.
// Messages printed meanwhile appear above it. allowed false: never shown.
class Progress {
  public:
    explicit Progress(std::string unitName, bool allowed = true);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Update(std::int64_t done, std::int64_t all);
    // Shows "velmora: text" as the progress line at once (a job that waits says for what).
    void Say(const std::string& text);
    // Prints "velmora: message" on a line of its own, above the progress line.
    void Print(const std::string& message);

  private:
    using Clock = std::chrono::steady_clock;
    void Show();
    void ClearLine();

    std::string unit;
    std::string line; // the progress line last shown
    bool terminal;
    bool lineShown = false;
    bool said = false; // the line shown is one that Say gave
    Clock::time_point started = Clock::now();
    Clock::time_point lastShown;
};
