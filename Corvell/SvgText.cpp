/*
 * Makes text and numbers fit to stand in an SVG file. XmlEscaped goes through its input one UTF-8
 * sequence at a time: Utf8SequenceLength measures it, and a sequence of one byte is then looked up
 * as a reference or checked as a control character. The number functions use std::to_chars, which
 * ignores the locale, so the decimal sign is a point everywhere.
 */
#include "SvgText.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// The length of the well-formed UTF-8 sequence at the start of text, or 0.
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    // text must not be empty, as its first byte is read at once.
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could begin nothing but overlong forms, so they end in the 0 below, as do
    // stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        secondHigh = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF; // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    // The size is tested first, so that a sequence cut short is not read past its end.
    if (text.size() < length || byte(1) < secondLow || byte(1) > secondHigh)
        return 0;
    for (std::size_t at = 2; at < length; ++at)
        if (byte(at) < 0x80 || byte(at) > 0xBF)
            return 0;
    return length;
}

// What XML 1.0 holds of the characters below 0x80 that need no reference.
bool PlainCharacter(char c) {
    return static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r';
}

std::string_view Reference(char c) {
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    default:
        return {};
    }
}

} // namespace

std::string XmlEscaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        // Skipping a single byte lets reading pick up at the next good sequence: the bytes E2 80
        // at the end of text give two U+FFFD.
        if (length == 0) {
            escaped += kReplacement;
            text.remove_prefix(1);
            continue;
        }
        if (length == 1) {
            const std::string_view reference = Reference(text[0]);
            if (!reference.empty())
                escaped += reference;
            else if (PlainCharacter(text[0]))
                escaped += text[0];
            else
                escaped += kReplacement;
        } else {
            escaped += text.substr(0, length);
        }
        text.remove_prefix(length);
    }
    return escaped;
}

std::string Coordinate(double value) {
    std::array<char, 32> text{};
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 1);
    std::string_view digits(text.data(), static_cast<std::size_t>(written.ptr - text.data()));
    // The order matters: -0.04 is written "-0.0", cut to "-0" and then made "0".
    if (digits.ends_with(".0"))
        digits.remove_suffix(2);
    if (digits == "-0")
        digits = "0";
    return std::string(digits);
}

// Large and small values turn to exponents, as with printf's %g: 1234567 gives "1.23457e+06".
std::string Figure(double value) {
    std::array<char, 32> text{};
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 6);
    return {text.data(), written.ptr};
}
