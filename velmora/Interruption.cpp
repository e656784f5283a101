#include "Interruption.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#ifdef _WIN32
#include "Utf8Console.h"

#include <windows.h>
#else
#include <cerrno>
#include <unistd.h>
#endif

namespace {

enum Stage : int { kIdle, kTabulating, kReadingTable, kWritingGroupFiles };

// The facts of the line, shared with the handler, which may run on another thread (always so
// on Windows). They are atomics that need no lock, so reading them is safe in a handler too.
std::atomic<int> stage{kIdle};
std::atomic<std::int64_t> rowsDone{0};
std::atomic<int> groupFile{0};
std::atomic<bool> progressLineShown{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
              std::atomic<std::int64_t>::is_always_lock_free);

// Set before stage says kTabulating, and not changed while it does.
char reportName[4096];
std::int64_t firstRow = 0;
std::int64_t lastRow = 0;

constexpr char kClearLine[] = "\r\033[K";
constexpr int kGroupFiles = 15;

// A line built in a fixed buffer, without allocating or locking: all that a handler may do.
class NoticeLine {
  public:
    NoticeLine& operator<<(const char* text) {
        while (*text != '\0' && size < sizeof line)
            line[size++] = *text++;
        return *this;
    }
    NoticeLine& operator<<(std::int64_t number) {
        char digits[24];
        std::size_t count = 0;
        // Digit by digit from the lowest, negated so that the lowest value needs no special case.
        std::int64_t rest = number < 0 ? number : -number;
        do {
            digits[count++] = static_cast<char>('0' - rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (number < 0)
            *this << "-";
        while (count > 0 && size < sizeof line)
            line[size++] = digits[--count];
        return *this;
    }
    NoticeLine& GroupFileName(int group) {
        char digits[] = "00";
        digits[0] = static_cast<char>('0' + group / 10);
        digits[1] = static_cast<char>('0' + group % 10);
        return *this << "vat" << digits << ".txt";
    }
    const char* Data() const { return line; }
    std::size_t Size() const { return size; }

  private:
    char line[sizeof reportName + 256];
    std::size_t size = 0;
};

// Static, so that the handler needs no stack for it; it is built once at most.
NoticeLine notice;

void AddTabulationNotice(NoticeLine& line) {
    const std::int64_t rows = rowsDone.load();
    line << reportName << " holds ";
    if (rows == 0)
        line << "no rows";
    else
        line << "rows " << firstRow << " to " << firstRow + rows - 1;
    line << " of " << firstRow << " to " << lastRow;
}

void AddGroupFileNotice(NoticeLine& line) {
    const int group = groupFile.load();
    line.GroupFileName(group) << " is incomplete";
    if (group == kGroupFiles)
        return;
    line << "; ";
    if (group + 1 < kGroupFiles)
        line.GroupFileName(group + 1) << " to ";
    line.GroupFileName(kGroupFiles)
        << (group + 1 < kGroupFiles ? " were" : " was") << " not rewritten";
}

// Whether this is the first call of the handler. A later one, for another signal or on another
// thread, leaves the ending to the first.
bool FirstToEnd() {
    static std::atomic_flag ending = ATOMIC_FLAG_INIT;
    return !ending.test_and_set();
}

// The line that says what the job left, or nothing when no job runs.
void BuildNotice(NoticeLine& line) {
    const int now = stage.load();
    if (progressLineShown.load())
        line << kClearLine;
    if (now == kIdle)
        return;
    line << "velmora: ";
    if (now == kTabulating)
        AddTabulationNotice(line);
    else if (now == kReadingTable)
        line << "stopped while reading Testdata.txt; no group file was changed";
    else
        AddGroupFileNotice(line);
#ifdef _WIN32
    line << "\r\n"; // as the text-mode stream ends the tool's other lines
#else
    line << "\n";
#endif
}

#ifdef _WIN32

HANDLE mainThread = nullptr;

BOOL WINAPI EndJob(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    if (!FirstToEnd())
        return TRUE;
    // This runs on a thread of its own: the job is held still, so that what the line says stays
    // true, and the line is written past the C runtime, whose lock the job may hold.
    SuspendThread(mainThread);
    BuildNotice(notice);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), notice.Data(), static_cast<DWORD>(notice.Size()),
              &written, nullptr);
    RestoreConsoleCodePage();
    // Ends at once, past the C runtime's exit, which would wait for locks the job holds.
    TerminateProcess(GetCurrentProcess(), 128 + SIGINT);
    return TRUE;
}

#else

extern "C" void EndJob(int signal) {
    if (!FirstToEnd())
        return;
    BuildNotice(notice);
    for (std::size_t done = 0; done < notice.Size();) {
        const ssize_t written = write(STDERR_FILENO, notice.Data() + done, notice.Size() - done);
        if (written < 0 && errno != EINTR)
            break;
        done += written > 0 ? static_cast<std::size_t>(written) : 0;
    }
    _exit(128 + signal);
}

#endif

} // namespace

void EndOnInterrupt() {
#ifdef _WIN32
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread,
                    THREAD_SUSPEND_RESUME, FALSE, 0);
    SetConsoleCtrlHandler(EndJob, TRUE);
#else
    struct sigaction action {};
    action.sa_handler = EndJob;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
}

void NoteProgressLine(bool shown) {
    progressLineShown = shown;
}

void TabulationBegins(const std::string& report, int startIndex, int endIndex) {
    const std::size_t length = std::min(report.size(), sizeof reportName - 1);
    std::memcpy(reportName, report.data(), length);
    reportName[length] = '\0';
    firstRow = startIndex;
    lastRow = endIndex;
    rowsDone = 0;
    stage = kTabulating;
}

void RowsWritten(std::int64_t rowsWritten) {
    rowsDone = rowsWritten;
}

void SortBegins() {
    stage = kReadingTable;
}

void GroupFileBegins(int groupNumber) {
    groupFile = groupNumber;
    stage = kWritingGroupFiles;
}

void JobEnds() {
    stage = kIdle;
}
