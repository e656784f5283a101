/*
 * Tells whether velmora alone uses its console and, if so asked, holds the window open until a key
 * goes down.
 */
#include "ConsoleOfItsOwn.h"

#include <cstdio>
#include <windows.h>

namespace {

// The console's own input, whatever standard input is.
HANDLE OpenConsoleKeys() {
    return CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

} // namespace

bool HasConsoleOfItsOwn() {
    DWORD processes[2];
    // The call returns the full count even beyond two; 0, its failure, also gives false.
    return GetConsoleProcessList(processes, 2) == 1;
}

void WaitForAKey() {
    std::fputs("\nPress any key to close this window.\n", stdout);
    std::fflush(stdout);
    const HANDLE keys = OpenConsoleKeys();
    if (keys == INVALID_HANDLE_VALUE)
        return;
    // Drops keys typed earlier, which would end the wait at once.
    FlushConsoleInputBuffer(keys);
    INPUT_RECORD input;
    DWORD read = 0;
    while (ReadConsoleInputW(keys, &input, 1, &read) && read == 1)
        if (input.EventType == KEY_EVENT && input.Event.KeyEvent.bKeyDown)
            break;
    CloseHandle(keys);
}
