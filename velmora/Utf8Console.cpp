#include "Utf8Console.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

UINT consoleCodePage = 0;

// A console takes UTF-8 only in whole characters: the stream hands over its bytes unchanged
// and in full buffers, never one byte at a time.
void WholeWrites(std::FILE* stream, DWORD handle) {
    DWORD mode = 0;
    if (!GetConsoleMode(GetStdHandle(handle), &mode))
        return;
    _setmode(_fileno(stream), _O_BINARY);
    std::setvbuf(stream, nullptr, _IOFBF, 4096);
}

} // namespace

void RestoreConsoleCodePage() {
    if (consoleCodePage != 0 && consoleCodePage != CP_UTF8)
        SetConsoleOutputCP(consoleCodePage);
}

void UseUtf8Console() {
    consoleCodePage = GetConsoleOutputCP();
    if (consoleCodePage == 0 || consoleCodePage == CP_UTF8)
        return;
    SetConsoleOutputCP(CP_UTF8);
    std::atexit(RestoreConsoleCodePage);
    WholeWrites(stdout, STD_OUTPUT_HANDLE);
    WholeWrites(stderr, STD_ERROR_HANDLE);
}
