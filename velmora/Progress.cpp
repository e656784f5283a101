#include "Progress.h"

#include <cstdio>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr std::chrono::seconds kQuietTime{1};
constexpr std::chrono::milliseconds kRefresh{100};

// Whether standard error is a terminal that takes the line-clearing escape. On Windows that is
// a console (the null device counts as a character device too), set to process such escapes.
bool ErrorIsTerminal() {
#ifdef _WIN32
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    return GetConsoleMode(error, &mode) &&
           SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
#else
    return isatty(STDERR_FILENO);
#endif
}

} // namespace

Progress::Progress(std::string unit) : unit(std::move(unit)), terminal(ErrorIsTerminal()) {}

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
