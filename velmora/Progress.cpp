#include "Progress.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr std::chrono::seconds kQuietTime{1};
constexpr std::chrono::milliseconds kRefresh{100};
constexpr char kClearLine[] = "\r\033[K";

// Whether a progress line stands on the terminal, for the signal handler.
volatile std::sig_atomic_t lineShown = 0;

void ClearLine() {
    std::fputs(kClearLine, stderr);
    lineShown = 0;
}

extern "C" void EndJob(int signal) {
    // Only the plain system calls are safe in a signal handler.
    if (lineShown) {
#ifdef _WIN32
        (void)!_write(2, kClearLine, sizeof kClearLine - 1);
#else
        (void)!write(STDERR_FILENO, kClearLine, sizeof kClearLine - 1);
#endif
    }
    _exit(128 + signal);
}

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

Progress::Progress(std::string unitName) : unit(std::move(unitName)), terminal(ErrorIsTerminal()) {}

Progress::~Progress() {
    if (lineShown)
        ClearLine();
}

void Progress::Update(std::int64_t done, std::int64_t all) {
    if (!terminal)
        return;
    const Clock::time_point now = Clock::now();
    if (now - started < kQuietTime || (now - lastShown < kRefresh && done != all))
        return;
    line = "velmora: " + std::to_string(done) + " of " + std::to_string(all) + " " + unit;
    lastShown = now;
    Show();
}

void Progress::Print(const std::string& message) {
    const bool redraw = lineShown;
    if (redraw)
        ClearLine();
    std::fprintf(stderr, "velmora: %s\n", message.c_str());
    if (redraw)
        Show();
    else
        std::fflush(stderr); // at once, also where a console's standard error is buffered
}

void Progress::Show() {
    lineShown = 1;
    std::fprintf(stderr, "\r%s", line.c_str());
    std::fflush(stderr);
}

void EndOnInterrupt() {
    std::signal(SIGINT, EndJob);
    std::signal(SIGTERM, EndJob);
}
