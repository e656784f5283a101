// velmora: Corvell's peak tabulation and Mistrel's results sorting from a shell.

#include "Arguments.h"
#include "Commands.h"
#include "Progress.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

// Opens /dev/null on any closed standard stream, so that no file the job opens takes its
// number and receives messages meant for the terminal.
void OpenClosedStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", O_RDWR);
}

bool ChangeFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::current_path(folder, error);
    if (error)
        std::fprintf(stderr, "velmora: %s: cannot work in this folder: %s\n", folder.c_str(),
                     error.message().c_str());
    return !error;
}

// Flushes standard output; false, with a message, when anything written to it was lost.
bool StandardOutputWritten() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    std::fprintf(stderr, "velmora: standard output: could not be written: %s\n",
                 std::strerror(errno));
    return false;
}

// Writes text to standard output; false, with a message, when that fails.
bool PrintOut(const char* text) {
    std::fputs(text, stdout);
    return StandardOutputWritten();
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
    OpenClosedStandardStreams();
    EndOnInterrupt();
    std::string error;
    const std::optional<Request> request = ParseArguments(argc, argv, error);
    if (!request) {
        std::fprintf(stderr, "velmora: %s; try 'velmora --help'\n", error.c_str());
        return kExitNothingDone;
    }
    const int status = RunJob(*request);
    // The report may have gone to standard output, which already names its failure.
    if (status != kExitNothingDone && !StandardOutputWritten())
        return kExitNothingDone;
    return status;
}
