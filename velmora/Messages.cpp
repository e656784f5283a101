#include "Messages.h"

#include <cstdio>

void PrintError(const std::string& message) {
    std::fprintf(stderr, "%s%s\n", kMessagePrefix, message.c_str());
    std::fflush(stderr);
}
