// A user who starts a console program from Explorer: it starts the command in a console of its
// own, reads the command's standard output until a line asks for a key, then presses one on the
// command's console and ends with the command's exit status. What the command wrote goes to
// this program's standard output as it is.
//
//     explorer_start COMMAND-LINE
//
// Other statuses: 90 for wrong use, 92 when the command cannot start, 93 when no line asks for
// a key, 94 when the command does not end after the key, 95 when the key cannot be pressed.

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

namespace {

constexpr const char* kAsksForAKey = "Press any key to close this window.";
constexpr DWORD kPatienceMs = 60'000;

// Reads from output until it holds text or ends; what was read is copied to standard output.
bool ReadUntil(HANDLE output, const char* text) {
    std::string read;
    char buffer[4096];
    DWORD got = 0;
    while (read.find(text) == std::string::npos) {
        if (!ReadFile(output, buffer, sizeof buffer, &got, nullptr) || got == 0)
            break;
        read.append(buffer, got);
    }
    std::fwrite(read.data(), 1, read.size(), stdout);
    return read.find(text) != std::string::npos;
}

// Presses and lets go of the space bar on the console of process.
bool PressAKey(DWORD process) {
    FreeConsole();
    if (!AttachConsole(process))
        return false;
    const HANDLE keys =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (keys == INVALID_HANDLE_VALUE)
        return false;
    INPUT_RECORD presses[2] = {};
    for (int i = 0; i < 2; ++i) {
        presses[i].EventType = KEY_EVENT;
        presses[i].Event.KeyEvent.bKeyDown = i == 0;
        presses[i].Event.KeyEvent.wRepeatCount = 1;
        presses[i].Event.KeyEvent.wVirtualKeyCode = VK_SPACE;
        presses[i].Event.KeyEvent.uChar.UnicodeChar = L' ';
    }
    DWORD written = 0;
    const bool pressed = WriteConsoleInputW(keys, presses, 2, &written) && written == 2;
    CloseHandle(keys);
    return pressed;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 90;
    // What the command wrote is passed on byte for byte, its CR LF not made CR CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0))
        return 92;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION command{};
    std::string commandLine = argv[1];
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE,
                        nullptr, nullptr, &startup, &command))
        return 92;
    CloseHandle(writeEnd);
    int status = 93;
    if (ReadUntil(readEnd, kAsksForAKey)) {
        status = 95;
        if (PressAKey(command.dwProcessId)) {
            DWORD exitCode = 94;
            if (WaitForSingleObject(command.hProcess, kPatienceMs) == WAIT_OBJECT_0)
                GetExitCodeProcess(command.hProcess, &exitCode);
            status = static_cast<int>(exitCode);
        }
    }
    TerminateProcess(command.hProcess, 1); // when it still runs
    CloseHandle(readEnd);
    CloseHandle(command.hThread);
    CloseHandle(command.hProcess);
    return status;
}
