#include "Program.h"

#include "Platform/Application.h"

// The window system reads its own options (-platform, -style) from the command line; the entry
// function finds the rest through ParamStr.
int main(int argc, char** argv) {
    return RunProgram(argc, argv, MistrelMain);
}
