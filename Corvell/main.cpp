#include "Program.h"

#include "Platform/Application.h"

// The entry function takes no notice of the command line; the window system reads its own
// options (-platform, -style) from it.
int main(int argc, char** argv) {
    return RunProgram(argc, argv, CorvellMain);
}
