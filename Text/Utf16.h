#pragma once

#include <istream>
#include <string>
#include <string_view>

// Files saved as "Unicode text": UTF-16 after a byte-order mark.
enum class Utf16Order { None, LittleEndian, BigEndian };

// The byte-order mark at the start of in, if it is a UTF-16 one. Consumes at most the first
// byte, and only when it may begin a mark; that byte is then part of the header line, which
// is skipped unread anyway. A read error gives None.
Utf16Order TakeUtf16Mark(std::streambuf& in);

// What a file that looks like UTF-16 without a byte-order mark is told, as its one problem.
constexpr const char* kUtf16WithoutMark = "looks like UTF-16 without a byte-order mark; save it as "
                                          "UTF-8 or as UTF-16 with a byte-order mark";

// Whether start, the first bytes of a file, look like UTF-16 saved without a byte-order mark:
// of the first 64 bytes (at least 4), three quarters or more of the even positions or of the
// odd ones hold a NUL, and a quarter or fewer of the others. Text of Latin letters, digits and
// white space has such a NUL beside every character in UTF-16.
bool LooksLikeUtf16WithoutMark(std::string_view start);

// The same of the bytes at the read position of in that are already in its buffer (at most
// 64; one read fills the buffer when it is empty). The read position stays where it was; a
// read error gives false.
bool StartLooksLikeUtf16WithoutMark(std::streambuf& in);

// Reads the whole of file, a buffer opened in binary mode at the start of a file with a mark of
// that order, and puts its text after the mark into text as UTF-8. Returns an empty string, or
// what went wrong: "could not be read", or "is not valid UTF-16: " and why (an odd number of
// bytes, a lone surrogate), with badLine set to the line where the text breaks off.
std::string ReadUtf16(std::streambuf& file, Utf16Order order, std::string& text, int& badLine);
