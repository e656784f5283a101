/*
 * Converts between UTF-8 and UTF-16 in two calls: the first measures the result, the second fills
 * a string of that size.
 */
#include "Wide.h"

#include <windows.h>

std::wstring Wide(std::string_view text) {
    // The Win32 call fails for a length of 0, so empty text is answered here.
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    // Given an explicit length, the call counts no closing null.
    std::wstring wide(CharCount(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)),
                      L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string Narrow(std::wstring_view text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    std::string narrow(
        CharCount(WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr)),
        '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(),
                        static_cast<int>(narrow.size()), nullptr, nullptr);
    return narrow;
}

std::size_t CharCount(int count) {
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}
