// Checks that a copy of Corvell.exe starts: runs it, waits for its window "Velmora" with the
// Process button, closes it with the close box and expects status 0. For the installed
// copies, which the tests of the build do not reach: open_and_close PROGRAM.exe

#include "ProgramDriver.h"

#include <cstdio>

using namespace driver;

namespace {

bool HasProcessButton(HWND window) {
    for (HWND child : ChildrenOf(window))
        if (ClassOf(child) == "Button" && TextOf(child) == "&Process")
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: open_and_close PROGRAM.exe\n");
        return 2;
    }
    Program program(argv[1]);
    if (!program.Started()) {
        std::fprintf(stderr, "%s: cannot be started (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    const HWND window = WaitForWindow(program.Id(), "");
    if (!window || TextOf(window) != "Velmora" || !HasProcessButton(window)) {
        std::fprintf(stderr, "%s: showed no window \"Velmora\" with a Process button\n", argv[1]);
        return 1;
    }
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); // the close box
    const long long status = program.Ended();
    if (status < 0)
        std::fprintf(stderr, "%s: still runs after its window was closed\n", argv[1]);
    else if (status > 0)
        std::fprintf(stderr, "%s: ended with %lld when its window was closed\n", argv[1], status);
    if (status != 0)
        return 1;
    std::printf("%s: opened its window and ended with 0 when it was closed\n", argv[1]);
    return 0;
}
