// velmora: Corvell's peak tabulation and Mistrel's results sorting from a shell.

#include "Arguments.h"
#include "Commands.h"
#include "Interruption.h"
#include "Messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#ifdef _WIN32
#include "Utf8Console.h"

#include <direct.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// Opens the null device on any closed standard stream, so that no file the job opens takes
// its number and receives messages meant for the terminal. Returns whether standard output
// was closed.
bool OpenClosedStandardStreams() {
    bool outputClosed = false;
    for (int fd = 0; fd <= 2; ++fd) {
#ifdef _WIN32
        const bool closed = _get_osfhandle(fd) < 0;
        if (closed)
            _open("NUL", _O_RDWR);
#else
        const bool closed = fcntl(fd, F_GETFD) == -1 && errno == EBADF;
        if (closed)
            open("/dev/null", O_RDWR);
#endif
        outputClosed = outputClosed || (closed && fd == 1);
    }
    return outputClosed;
}

// Changes to folder by its narrow name, which on Windows is UTF-8 (the manifest's code page).
bool ChangeFolder(const std::string& folder) {
#ifdef _WIN32
    const bool changed = _chdir(folder.c_str()) == 0;
#else
    const bool changed = chdir(folder.c_str()) == 0;
#endif
    if (!changed) {
        const std::string why = std::strerror(errno);
        PrintError(folder + ": cannot work in this folder: " + why);
    }
    return changed;
}

// Flushes standard output; false, with a message, when anything written to it was lost.
bool StandardOutputWritten() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    const std::string why = std::strerror(errno);
    PrintError("standard output: could not be written: " + why);
    return false;
}

// Writes text to standard output; false, with a message, when that fails.
bool PrintOut(const char* text) {
    std::fputs(text, stdout);
    return StandardOutputWritten();
}

// Whether the job writes what it makes to standard output: the help, the version, or a
// report to "-".
bool WritesToStandardOutput(const Request& request) {
    return request.job != Request::Job::Sort &&
           (request.job != Request::Job::Tabulate || request.arguments[2] == "-");
}

int RunJob(const Request& request) {
    for (const std::string& folder : request.folders)
        if (!ChangeFolder(folder))
            return kExitNothingDone;
    const std::vector<std::string>& arguments = request.arguments;
    switch (request.job) {
    case Request::Job::Tabulate:
        return RunTabulate(arguments[0], arguments[1], arguments[2]);
    case Request::Job::Sort:
        return RunSort();
    case Request::Job::Version:
        return PrintOut("velmora " VELMORA_VERSION "\n") ? kExitDone : kExitNothingDone;
    case Request::Job::Help:
        break;
    }
    return PrintOut(HelpText()) ? kExitDone : kExitNothingDone;
}

} // namespace

int main(int argc, char** argv) {
    const bool outputClosed = OpenClosedStandardStreams();
#ifdef _WIN32
    UseUtf8Console();
#endif
    EndOnInterrupt();
    std::string error;
    const std::optional<Request> request = ParseArguments(argc, argv, error);
    if (!request) {
        PrintError(error + "; try 'velmora --help'");
        return kExitNothingDone;
    }
    if (outputClosed && WritesToStandardOutput(*request)) {
        PrintError("standard output is closed");
        return kExitNothingDone;
    }
    const int status = RunJob(*request);
    // The report may have gone to standard output, which already names its failure.
    if (status != kExitNothingDone && !StandardOutputWritten())
        return kExitNothingDone;
    return status;
}
