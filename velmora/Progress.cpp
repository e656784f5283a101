#include "Progress.h"

#include <cstdio>
#include <unistd.h>

namespace {

constexpr std::chrono::seconds kQuietTime{1};
constexpr std::chrono::milliseconds kRefresh{100};

} // namespace

Progress::Progress(std::string unit) : unit(std::move(unit)), terminal(isatty(STDERR_FILENO)) {}

Progress::~Progress() {
    if (shown)
        std::fputs("\r\033[K", stderr);
}

void Progress::Update(std::int64_t done, std::int64_t all) {
    if (!terminal)
        return;
    const Clock::time_point now = Clock::now();
    if (now - started < kQuietTime || (now - lastShown < kRefresh && done != all))
        return;
    std::fprintf(stderr, "\rvelmora: %lld of %lld %s", static_cast<long long>(done),
                 static_cast<long long>(all), unit.c_str());
    std::fflush(stderr);
    lastShown = now;
    shown = true;
}
