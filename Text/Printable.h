#pragma once

#include <string>
#include <string_view>

// text with its control characters (0x00 to 0x1F and 0x7F) written as \xNN, so that a message
// quoting a file's words stays on its line. Other bytes, UTF-8 ones included, are kept.
std::string Printable(std::string_view text);
