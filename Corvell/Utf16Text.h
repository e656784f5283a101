#pragma once

#include <istream>
#include <string>
#include <string_view>

// A copy of its own in each program, which share no code.
namespace corvell {

// Run files saved as "Unicode text": UTF-16 after a byte-order mark.
enum class Utf16Order { None, LittleEndian, BigEndian };

// The byte-order mark at the start of in, if it is a UTF-16 one. Consumes at most the first
// byte, and only when it may begin a mark; that byte is then part of the header line, which
// is skipped unread anyway. A read error gives None.
Utf16Order TakeUtf16Mark(std::streambuf& in);

// Puts the text of bytes (what follows the mark) into text as UTF-8. Returns null, or what
// makes bytes invalid (an odd number of bytes, a lone surrogate) with badLine set to the line
// where the text breaks off.
const char* DecodeUtf16(std::string_view bytes, Utf16Order order, std::string& text, int& badLine);

} // namespace corvell
