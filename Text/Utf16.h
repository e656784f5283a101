#pragma once

#include <string_view>

// Files saved as "Unicode text" are UTF-16 after a byte-order mark; the text reader decodes
// them. One saved without its mark cannot be told from 8-bit text but by its NULs.

// What a file that looks like UTF-16 without a byte-order mark is told, as its one problem.
constexpr const char* kUtf16WithoutMark = "looks like UTF-16 without a byte-order mark; save it as "
                                          "UTF-8 or as UTF-16 with a byte-order mark";

// Whether start, the first bytes of a file, look like UTF-16 saved without a byte-order mark:
// of the first 64 bytes (at least 4), three quarters or more of the even positions or of the
// odd ones hold a NUL, and a quarter or fewer of the others. Text of Latin letters, digits and
// white space has such a NUL beside every character in UTF-16.
bool LooksLikeUtf16WithoutMark(std::string_view start);
