#pragma once

#include <istream>
#include <string>

// Files saved as "Unicode text": UTF-16 after a byte-order mark.
enum class Utf16Order { None, LittleEndian, BigEndian };

// The byte-order mark at the start of in, if it is a UTF-16 one. Consumes at most the first
// byte, and only when it may begin a mark; that byte is then part of the header line, which
// is skipped unread anyway. A read error gives None.
Utf16Order TakeUtf16Mark(std::streambuf& in);

// Reads the whole of file, a buffer opened in binary mode at the start of a file with a mark of
// that order, and puts its text after the mark into text as UTF-8. Returns an empty string, or
// what went wrong: "could not be read", or "is not valid UTF-16: " and why (an odd number of
// bytes, a lone surrogate), with badLine set to the line where the text breaks off.
std::string ReadUtf16(std::streambuf& file, Utf16Order order, std::string& text, int& badLine);
