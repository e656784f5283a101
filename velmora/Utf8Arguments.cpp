/*
 * Splits the UTF-16 command line into words, program name first, and converts each to UTF-8.
 */
#include "Utf8Arguments.h"

#include <windows.h>

#include <shellapi.h>

namespace {

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // The size includes the terminating null: 0 is a failure, 1 an empty text, and "abc" gives 4.
    if (size <= 1)
        return {};
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    narrow.pop_back(); // the terminating null
    return narrow;
}

} // namespace

std::vector<std::string> Utf8Arguments() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> words;
    // A failed split leaves a null pointer, so the result is empty.
    for (int index = 0; arguments && index < count; ++index)
        words.push_back(Utf8(arguments[index]));
    LocalFree(arguments);
    return words;
}
