/*
 * Writes the tool's messages and decides how they name files. One flag, set before the job begins,
 * switches both forms of Named and InFolder to full paths. The terminal tests serve callers that
 * choose what to show.
 */
#include "Messages.h"

#include "Files/FullPath.h"

#include <cstdio>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

bool namedInFull = false; // set once, on the main thread, before the job begins

} // namespace

void NameFilesInFull() {
    namedInFull = true;
}

std::string Named(const std::string& name) {
    return namedInFull && PathFromUtf8(name).is_relative() ? FullPath(name) : name;
}

Problem Named(const Problem& problem) {
    return {Named(problem.file), problem.line, problem.message, problem.sentence};
}

std::string InFolder(const std::string& message) {
    if (!namedInFull)
        return message;
    // Joining an empty name leaves a separator at the end, so that the file name opening message
    // follows the folder directly.
    const std::string folder = Utf8Of(CurrentFolderPath() / "");
    return folder + message;
}

void PrintError(const std::string& message) {
    std::fprintf(stderr, "%s%s\n", kMessagePrefix, message.c_str());
    std::fflush(stderr);
}

bool ErrorIsTerminal() {
#ifdef _WIN32
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    // Asking also turns escapes on; the other mode bits are kept.
    return GetConsoleMode(error, &mode) &&
           SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

bool StandardOutputIsTerminal() {
#ifdef _WIN32
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
#else
    return isatty(STDOUT_FILENO) != 0;
#endif
}
