// The main function of the Win32 window tests: the window system session and the application
// object made as the programs make them, then the tests. Each test runs the program's entry
// function, which creates the main form, so each runs in a process of its own.

#include "Platform/Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RunProgram(argc, argv, [] { return RUN_ALL_TESTS(); });
}
