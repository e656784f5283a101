/*
 * Copies text byte by byte, writing control bytes as escapes.
 */
#include "Printable.h"

#include <cstdio>

std::string Printable(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        // Unsigned, since a negative char from UTF-8 would pass for a control character.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            shown += c;
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        shown += escaped;
    }
    return shown;
}
