// The console of the batch tool's Ctrl-C test on Windows: started in a console of its own, it
// runs a command in that console, waits until a file holds a number of lines, then presses
// Ctrl-C there, and ends with the command's exit status.
//
//     console_interrupt FILE LINES COMMAND-LINE
//
// Other statuses: 90 for wrong use, 91 without a console (under Wine a console needs an X
// display), 92 when the command cannot start, 93 when the file never holds the lines, 94 when
// the command does not end after Ctrl-C.

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <windows.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kPatience{60};

long LineCount(const char* file) {
    std::ifstream in(file, std::ios::binary);
    long lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

bool FileReaches(const char* file, long lines) {
    for (const auto deadline = Clock::now() + kPatience; LineCount(file) < lines;) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return 90;
    if (!GetConsoleWindow())
        return 91;
    std::string commandLine = argv[3];
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION command{};
    // The command shares this console and inherits its standard handles.
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &command))
        return 92;
    int status = 93;
    if (FileReaches(argv[1], std::strtol(argv[2], nullptr, 10))) {
        SetConsoleCtrlHandler(nullptr, TRUE); // the key is for the command alone
        GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
        DWORD exitCode = 94;
        if (WaitForSingleObject(command.hProcess, 60'000) == WAIT_OBJECT_0)
            GetExitCodeProcess(command.hProcess, &exitCode);
        status = static_cast<int>(exitCode);
    }
    TerminateProcess(command.hProcess, 1); // when it still runs
    CloseHandle(command.hThread);
    CloseHandle(command.hProcess);
    return status;
}
