#pragma once

#include "TempFolder.h"

#include <cstdlib>
#include <string>
#include <sys/wait.h>

// What one run of the batch tool gave.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Runs velmora with arguments (shell words) in the current directory.
inline Outcome Velmora(const std::string& arguments) {
    const std::string command =
        std::string("'") + VELMORA_EXE + "' " + arguments + " >velmora.out 2>velmora.err";
    const int status = std::system(command.c_str());
    Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile("velmora.out"),
                    ReadFile("velmora.err")};
    std::filesystem::remove("velmora.out");
    std::filesystem::remove("velmora.err");
    return outcome;
}
