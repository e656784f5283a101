/*
 * Converts text between UTF-8 and UTF-16 with two Win32 calls each way: the first, given no output
 * buffer, only returns the length needed, and the second fills a string of that length.
 */
#include "Wide.h"

#include <windows.h>

namespace {

// The length that a conversion call returns: never negative, 0 when it failed.
std::size_t Length(int count) {
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

} // namespace

std::wstring Wide(std::string_view text) {
    if (text.empty())
        return {};
    // The length is passed because a view need not end in a null; the count returned then includes
    // no terminator either.
    const int size = static_cast<int>(text.size());
    std::wstring wide(Length(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)),
                      L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string Narrow(std::wstring_view text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    std::string narrow(
        Length(WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr)),
        '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(),
                        static_cast<int>(narrow.size()), nullptr, nullptr);
    return narrow;
}
