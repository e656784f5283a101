#pragma once

#include <string>
#include <string_view>

// The rules by which integers and numbers are read from text: the index boxes and the batch
// tool's index arguments, the integers of a window layout, the words of run files and of the
// results table.

// Whether c is one of the decimal digits 0 to 9, whatever the locale.
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// How a conversion ended. The value is changed only when it is Done.
enum class Conversion {
    Done,
    WrongForm,  // the text is not of the form: not an integer, not a number
    OutOfRange, // of the form, but beyond the range of the value's type
};

// An integer: an optional sign and one or more decimal digits (leading zeros allowed), from
// -2147483648 to 2147483647. Blanks (spaces or tabs) may stand before and after it, as in an
// index box; the words of a file have none.
Conversion ParseInteger(std::string_view text, int& value);

// What a text of the wrong form for ParseInteger is told: 'TEXT' is not a valid integer value.
std::string NotAnInteger(std::string_view text);

// A number as the stream's extraction of a double reads one whole: an optional sign, digits
// with an optional full stop and fraction (at least one digit), and an optional exponent (e or
// E, an optional sign, digits); inf, nan and hexadecimal are not of the form. A value beyond
// the range of a double, or so small that it would read as zero, is out of range.
Conversion ParseNumber(std::string_view text, double& value);

// How the readers of run files and of the results table word a file's word that should read as
// kind ("a number", "an integer") and does not. A word that is cut is one longer than the text
// reader keeps, of which word holds the start.
// The word in double quotes: its first 40 characters made printable, "..." after them when cut.
std::string QuotedWord(std::string_view word, bool cut);
// Why it is not kind, going on from the quote: "is not a number", with " (a decimal comma?
// numbers need a full stop)" after it for a word with a comma, or, when cut, "is longer than
// 256 characters, so not a number".
std::string NotOfKind(std::string_view word, bool cut, std::string_view kind);
