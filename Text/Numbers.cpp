#include "Numbers.h"

#include "Printable.h"
#include "TextReader.h"

#include <charconv>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::size_t SkipSign(std::string_view text, std::size_t at) {
    return at < text.size() && (text[at] == '+' || text[at] == '-') ? at + 1 : at;
}

std::size_t SkipDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    return at;
}

// Whether text is a sign and digits; from_chars alone would also take a second sign ("-+1").
bool HasIntegerForm(std::string_view text) {
    const std::size_t digits = SkipSign(text, 0);
    return digits < text.size() && SkipDigits(text, digits) == text.size();
}

// Whether text has the form of a number; from_chars alone would also take inf, nan and hex.
bool HasNumberForm(std::string_view text) {
    const std::size_t start = SkipSign(text, 0);
    const std::size_t whole = SkipDigits(text, start);
    std::size_t end = whole;
    if (end < text.size() && text[end] == '.')
        end = SkipDigits(text, end + 1);
    if (end - start == (end > whole ? 1u : 0u)) // no digit before or after the full stop
        return false;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        const std::size_t exponent = SkipSign(text, end + 1);
        end = SkipDigits(text, exponent);
        if (end == exponent)
            return false;
    }
    return end == text.size();
}

// Converts the whole of text, which has the form of T's values.
template <typename T> Conversion ConvertWhole(std::string_view text, T& value) {
    if (text.front() == '+') // which from_chars does not take
        text.remove_prefix(1);
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end ? Conversion::Done : Conversion::OutOfRange;
}

} // namespace

Conversion ParseInteger(std::string_view text, int& value) {
    text = TrimBlanks(text);
    return HasIntegerForm(text) ? ConvertWhole(text, value) : Conversion::WrongForm;
}

std::string NotAnInteger(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid integer value.";
}

Conversion ParseNumber(std::string_view text, double& value) {
    return HasNumberForm(text) ? ConvertWhole(text, value) : Conversion::WrongForm;
}

std::string QuotedWord(std::string_view word, bool cut) {
    return "\"" + Printable(word.substr(0, 40)) + (cut ? "...\"" : "\"");
}

std::string NotOfKind(std::string_view word, bool cut, std::string_view kind) {
    if (cut)
        return "is longer than " + std::to_string(TTextReader::kLongestToken) +
               " characters, so not " + std::string(kind);
    std::string why = "is not " + std::string(kind);
    if (word.find(',') != std::string_view::npos)
        why += " (a decimal comma? numbers need a full stop)";
    return why;
}
