/*
 * Splits the process's UTF-16 command line into words and converts each to UTF-8; a failed split
 * gives an empty list.
 */
#include "CommandLine.h"

#include "Wide.h"

#include <windows.h>

#include <shellapi.h>

std::vector<std::string> CommandLineArguments() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> words;
    for (int index = 0; arguments && index < count; ++index)
        words.push_back(Narrow(arguments[index]));
    LocalFree(arguments);
    return words;
}
