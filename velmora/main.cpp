// velmora: Corvell's peak tabulation and Mistrel's results sorting from a shell.

#include "Arguments.h"
#include "Commands.h"
#include "Files/DeviceNames.h"
#include "Files/ErrorText.h"
#include "Files/FullPath.h"
#include "Help.h"
#include "Interruption.h"
#include "Messages.h"
#include "Text/ShellWord.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <system_error>
#ifdef _WIN32
#include "ConsoleHelp.h"
#include "ConsoleOfItsOwn.h"
#include "Files/CommandLine.h"
#include "Utf8Console.h"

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

// Changes to folder by its UTF-8 name, unless Windows takes a name in it for a device.
bool ChangeFolder(const std::string& folder) {
    if (const std::string device = WindowsDeviceInPath(folder); !device.empty()) {
        PrintError(folder + ": cannot work in this folder: " + device);
        return false;
    }
    const std::filesystem::path path = PathFromUtf8(folder);
    std::error_code error;
    ClearSystemError();
    std::filesystem::current_path(path, error);
    if (error)
        PrintError(folder + ": cannot work in this folder: " +
                   WhyNotWorkingFolder(folder, LastSystemError()));
    return !error;
}

// Flushes standard output; kExitDone when all written to it went, else, with a message,
// kExitNothingDone (why as the last failed file call says, which the caller cleared before
// writing), or kExitReaderGone without a word when its reader closed it (| head).
int StandardOutputStatus() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return kExitDone;
    const SystemError error = LastSystemError();
    if (IsClosedPipe(error))
        return kExitReaderGone;
    PrintError("standard output: could not be written: " + ReasonText(error));
    return kExitNothingDone;
}

// Writes text to standard output; its status as StandardOutputStatus gives it.
int PrintOut(const std::string& text) {
    ClearSystemError();
    std::fputs(text.c_str(), stdout);
    return StandardOutputStatus();
}

// Whether the job writes what it makes to standard output: the help, the version, or a
// report to "-".
bool WritesToStandardOutput(const Request& request) {
    if (request.job == Request::Job::Sort || request.job == Request::Job::Summary)
        return false;
    return request.job != Request::Job::Tabulate || request.arguments[2] == "-";
}

// On Windows a backslash before a closing double quote keeps the quote in the argument, and
// the rest of the line with it ("C:\Data\" sort): the hint for an argument that so holds one.
std::string QuotingHint([[maybe_unused]] int argc, [[maybe_unused]] const char* const* argv) {
#ifdef _WIN32
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).find('"') != std::string_view::npos)
            return "; " + std::string(1, '\'') + argv[i] +
                   "' holds a double quote: a backslash before a closing quote keeps it, so end a "
                   "quoted folder without its last backslash (\"C:\\Data\")";
#endif
    return "";
}

// The whole help, or that of the command it is asked for.
std::string HelpAskedFor(const Request& request) {
    if (request.helpOf == Request::Job::Tabulate)
        return CommandHelp(Option::kTabulate);
    if (request.helpOf == Request::Job::Sort)
        return CommandHelp(Option::kSort);
    if (request.helpOf == Request::Job::Summary)
        return CommandHelp(Option::kSummary);
    return HelpText();
}

// The command line that resumes this one, as a person types it: its words, each quoted where the
// shell would read it otherwise, with --resume first when it is not there already.
std::string ResumeCommand(int argc, const char* const* argv) {
    std::string command = "velmora";
    bool resumes = false;
    for (int i = 1; i < argc; ++i)
        resumes = resumes || std::string_view(argv[i]) == "--resume";
    if (!resumes)
        command += " --resume";
    for (int i = 1; i < argc; ++i)
        command += " " + ShellWord(argv[i]);
    return command;
}

int RunJob(const Request& request, const std::string& resumeCommand) {
    for (const std::string& folder : request.folders)
        if (!ChangeFolder(folder))
            return kExitNothingDone;
    if (!request.folders.empty())
        NameFilesInFull();
    const std::vector<std::string>& arguments = request.arguments;
    switch (request.job) {
    case Request::Job::Tabulate:
    case Request::Job::Summary: {
        const TabulateOptions options{.jobs = request.jobs,
                                      .replace = request.replace,
                                      .format = request.format,
                                      .quiet = request.quiet,
                                      .summary = request.summary,
                                      .chart = request.chart,
                                      .limits = request.limits,
                                      .maxRsd = request.maxRsd,
                                      .follow = request.follow,
                                      .settle = request.settle,
                                      .idle = request.idle,
                                      .resume = request.resume,
                                      .resumeCommand = resumeCommand};
        if (request.job == Request::Job::Summary)
            return RunSummary(arguments[0], arguments[1], arguments[2], options);
        return RunTabulate(arguments[0], arguments[1], arguments[2], options);
    }
    case Request::Job::Sort:
        return RunSort(request.quiet);
    case Request::Job::Version:
        return PrintOut("velmora " VELMORA_VERSION "\n");
    case Request::Job::Help:
        break;
    }
    return PrintOut(HelpAskedFor(request));
}

// Parses the command line and runs the job it asks for; the exit status.
int RunCommandLine(int argc, const char* const* arguments, bool outputClosed) {
    std::string error;
    const std::optional<Request> request = ParseArguments(argc, arguments, error);
    if (!request) {
        PrintError(error + "; try 'velmora --help'" + QuotingHint(argc, arguments));
        return kExitNothingDone;
    }
    if (outputClosed && WritesToStandardOutput(*request)) {
        PrintError("standard output is closed");
        return kExitNothingDone;
    }
    const int status = RunJob(*request, ResumeCommand(argc, arguments));
    ClearSystemError();
    // The report may have gone to standard output, which already names its failure.
    if (status == kExitNothingDone || status == kExitReaderGone)
        return status;
    const int written = StandardOutputStatus();
    return written == kExitDone ? status : written;
}

#ifdef _WIN32
// The folder that an argument stands for when it is a folder or a file that Explorer gave
// velmora (dropped on it, or opened with it): a full path, the folder itself or the file's
// folder; "" for any other argument.
std::string DroppedFolder(const std::string& argument) {
    const std::filesystem::path path = PathFromUtf8(argument);
    std::error_code error;
    if (!path.is_absolute())
        return "";
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status))
        return Utf8Of(path);
    return std::filesystem::is_regular_file(status) ? Utf8Of(path.parent_path()) : "";
}

// Started from Explorer, velmora has a console of its own, which would close at once when it
// ends: without a command it shows what to type, for the folder it was started in or the one
// dropped on it, until a key is pressed; a command that ends with a status other than 0 keeps
// its messages there until a key is pressed too.
int RunOnAConsoleOfItsOwn(int argc, const char* const* arguments, bool outputClosed) {
    const std::string dropped = argc == 2 ? DroppedFolder(arguments[1]) : "";
    if (argc != 1 && dropped.empty()) {
        const int status = RunCommandLine(argc, arguments, outputClosed);
        if (status != kExitDone)
            WaitForAKey();
        return status;
    }
    const int shown = PrintOut(argc == 1 ? ConsoleHelp(ProgramAsTyped(), CurrentFolder())
                                         : DroppedFolderHelp(ProgramAsTyped(), dropped));
    WaitForAKey();
    return shown;
}
#endif

} // namespace

int main(int argc, [[maybe_unused]] char** argv) {
    const bool outputClosed = OpenClosedStandardStreams();
#ifdef _WIN32
    UseUtf8Console();
    // The C runtime's argv holds the names in the system's code page.
    const std::vector<std::string> words = CommandLineArguments();
    std::vector<const char*> utf8Argv;
    for (const std::string& word : words)
        utf8Argv.push_back(word.c_str());
    argc = static_cast<int>(utf8Argv.size());
    const char* const* arguments = utf8Argv.data();
#else
    const char* const* arguments = argv;
#endif
    StopOnInterrupt();
#ifndef _WIN32
    // A write past the file-size limit fails with EFBIG, which the job reports naming the file,
    // rather than ending the tool without a word.
    std::signal(SIGXFSZ, SIG_IGN);
#else
    if (HasConsoleOfItsOwn())
        return RunOnAConsoleOfItsOwn(argc, arguments, outputClosed);
#endif
    return RunCommandLine(argc, arguments, outputClosed);
}
