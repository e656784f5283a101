#pragma once

#include <cstdio>
#include <string>

// Prints a message to standard error as "velmora: message".
inline void PrintError(const std::string& message) {
    std::fprintf(stderr, "velmora: %s\n", message.c_str());
}
