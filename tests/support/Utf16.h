#pragma once

#include <string>
#include <string_view>

// The bytes of a text file saved as UTF-16 with its byte-order mark, little- or big-endian, as
// editors on Windows save it: from UTF-16 units, or from UTF-8 text (which must be valid).

inline std::string Utf16(bool little, std::u16string_view units) {
    std::string bytes;
    for (const char16_t unit : u"\uFEFF" + std::u16string(units)) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += little ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

inline std::string Utf16(bool little, std::string_view utf8) {
    std::u16string units;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
        for (std::size_t k = 1; k < length; ++k)
            c = c << 6 | (static_cast<unsigned char>(utf8[at + k]) & 0x3F);
        at += length;
        if (c >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
    }
    return Utf16(little, std::u16string_view(units));
}
