#include "Interruption.h"

#include "Files/CommitSection.h"
#include "Messages.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#ifdef _WIN32
#include "Utf8Console.h"

#include <windows.h>
#else
#include <cerrno>
#include <unistd.h>
#endif

namespace {

// Shared with the handlers, which may run on another thread (always so on Windows): atomics
// that need no lock, so that using them is safe in a signal handler too.
std::atomic<int> stopSignal{0};
std::atomic<bool> progressLineShown{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// Said after kMessagePrefix.
constexpr char kAtOnce[] = "ended at once by a second signal; the file being written may end "
                           "within a row or line"
#ifdef _WIN32
                           "\r\n"; // as the text-mode stream ends the tool's other lines
#else
                           "\n";
#endif

// Records the first signal; true when this is a later one.
bool RecordStop(int signal) {
    int none = 0;
    return !stopSignal.compare_exchange_strong(none, signal);
}

void WriteToError(const char* text, std::size_t size) {
#ifdef _WIN32
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(size), &written, nullptr);
#else
    for (std::size_t done = 0; done < size;) {
        const ssize_t written = write(STDERR_FILENO, text + done, size - done);
        if (written < 0 && errno != EINTR)
            break;
        done += written > 0 ? static_cast<std::size_t>(written) : 0;
    }
#endif
}

// The last line of a tool that a second signal ends, written past the C runtime's streams,
// whose locks the job may hold.
void SayEndedAtOnce() {
    if (progressLineShown.load())
        WriteToError(kClearLine, sizeof kClearLine - 1);
    WriteToError(kMessagePrefix, sizeof kMessagePrefix - 1);
    WriteToError(kAtOnce, sizeof kAtOnce - 1);
}

#ifdef _WIN32

// Less than the five seconds Windows gives a console program whose window is closed.
constexpr DWORD kCloseGrace = 4500;

// Runs on a thread of its own. The second key ends the tool past the C runtime, whose exit
// would wait for locks the job holds.
BOOL WINAPI OnConsoleKey(DWORD event) {
    if (event == CTRL_CLOSE_EVENT) {
        // The system ends the tool once this returns, or some seconds on: the job is given
        // them to stop after its row, as after a key, and ends the process itself.
        RecordStop(SIGTERM);
        Sleep(kCloseGrace);
        return TRUE;
    }
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    if (!RecordStop(SIGINT) || !MayEndAtOnce())
        return TRUE;
    SayEndedAtOnce();
    RestoreConsoleCodePage();
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(StopStatus()));
    return TRUE;
}

#else

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void OnSignal(int signal) {
    if (!RecordStop(signal) || !MayEndAtOnce())
        return;
    const int savedErrno = errno;
    SayEndedAtOnce();
    errno = savedErrno;
    _exit(StopStatus());
}

#endif

} // namespace

void StopOnInterrupt() {
#ifdef _WIN32
    SetConsoleCtrlHandler(OnConsoleKey, TRUE);
#else
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESTART; // the job's reads and writes go on until it stops itself
    // Each handler holds the other stop signals back until it has recorded its own: the system
    // would otherwise start a second signal's handler within the first one's before it runs,
    // and the second would count as the first. (The reading threads hold them all, so that
    // they come to the main thread one after the other.)
    sigemptyset(&action.sa_mask);
    for (const int signal : kStopSignals)
        sigaddset(&action.sa_mask, signal);
    // A signal the tool was started to ignore stays ignored: nohup's SIGHUP, a background job's
    // SIGINT.
    for (const int signal : kStopSignals) {
        struct sigaction inherited {};
        if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
#endif
}

int StopSignal() {
    return stopSignal.load();
}

int StopStatus() {
    return 128 + stopSignal.load();
}

void PrintStopLine(const std::string& message) {
    // A terminal may show the key's echo (^C) where the cursor stood.
    if (ErrorIsTerminal())
        std::fputs(kClearLine, stderr);
    PrintError(message);
}

void NoteProgressLine(bool shown) {
    progressLineShown = shown;
}
