#pragma once

#include <string_view>

// Converts the text of an index box to a 32-bit signed integer, as ParseInteger reads one.
//
// Accepted: optional blanks (spaces or tabs), an optional sign, one or more decimal digits
// (leading zeros allowed), optional blanks, and a value from -2147483648 to 2147483647.
// Anything else (empty text, decimals, exponents, hex, digit grouping) raises EConvertError
// with the message of NotAnInteger: 'TEXT' is not a valid integer value.
int StrToInt(std::string_view text);
