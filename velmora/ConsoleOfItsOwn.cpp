#include "ConsoleOfItsOwn.h"

#include "ConsoleHelp.h"
#include "Files/FullPath.h"
#include "Files/Wide.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <windows.h>

namespace {

// The console's own input, whatever standard input is.
HANDLE OpenConsoleKeys() {
    return CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

// The path of velmora.exe, whatever its length.
std::filesystem::path ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(2 * path.size());
    }
}

// Whether the PATH that cmd searches holds folder, by any spelling of it.
bool OnThePath(const std::filesystem::path& folder) {
    const DWORD length = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    std::wstring path(length, L'\0');
    path.resize(GetEnvironmentVariableW(L"PATH", path.data(), length));
    const std::wstring wanted = (folder / L"").lexically_normal().native();
    std::wistringstream entries(path);
    for (std::wstring entry; std::getline(entries, entry, L';');) {
        std::erase(entry, L'"');
        if (entry.empty())
            continue;
        const std::wstring listed =
            (std::filesystem::path(entry) / L"").lexically_normal().native();
        if (CompareStringOrdinal(listed.c_str(), -1, wanted.c_str(), -1, TRUE) == CSTR_EQUAL)
            return true;
    }
    return false;
}

} // namespace

bool HasConsoleOfItsOwn() {
    DWORD processes[2];
    const HWND window = GetConsoleWindow();
    return GetConsoleProcessList(processes, 2) == 1 && window && IsWindowVisible(window);
}

std::string ProgramAsTyped() {
    const std::filesystem::path program = ProgramPath();
    return OnThePath(program.parent_path()) ? "velmora" : CmdQuoted(Utf8Of(program));
}

void WaitForAKey() {
    // Keys pressed before the question are dropped before it is shown, so that a key pressed
    // once it shows is never lost.
    const HANDLE keys = OpenConsoleKeys();
    if (keys != INVALID_HANDLE_VALUE)
        FlushConsoleInputBuffer(keys);
    std::fputs("\nPress any key to close this window.\n", stdout);
    std::fflush(stdout);
    if (keys == INVALID_HANDLE_VALUE)
        return;
    INPUT_RECORD input;
    DWORD read = 0;
    while (ReadConsoleInputW(keys, &input, 1, &read) && read == 1)
        if (input.EventType == KEY_EVENT && input.Event.KeyEvent.bKeyDown)
            break;
    CloseHandle(keys);
}
