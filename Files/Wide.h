#pragma once

#include <string>
#include <string_view>

// Windows: the programs' narrow text is UTF-8, the Win32 calls take UTF-16. The one conversion
// between them, for the file calls, the windows and the command line alike.
std::wstring Wide(std::string_view text);
std::string Narrow(std::wstring_view text);
