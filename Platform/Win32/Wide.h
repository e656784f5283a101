#pragma once

#include <string>
#include <string_view>

// The layer's narrow strings are UTF-8 on Windows; the Win32 calls take UTF-16.
std::wstring Wide(std::string_view text);
std::string Narrow(std::wstring_view text);
// A count of characters that a Win32 call returns as an int: never negative, 0 when it failed.
std::size_t CharCount(int count);
