#include "FieldText.h"

#include <charconv>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The word without a leading plus sign, which from_chars does not take.
std::string_view WithoutPlus(std::string_view word) {
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    return word;
}

std::size_t SkipDigits(std::string_view word, std::size_t at) {
    while (at < word.size() && IsDigit(word[at]))
        ++at;
    return at;
}

// Whether word has the form of a number; from_chars alone would also take inf, nan and the
// like.
bool HasNumberForm(std::string_view word) {
    std::size_t at = 0;
    if (at < word.size() && (word[at] == '+' || word[at] == '-'))
        ++at;
    const std::size_t whole = SkipDigits(word, at);
    std::size_t end = whole;
    if (end < word.size() && word[end] == '.')
        end = SkipDigits(word, end + 1);
    if (end - at == (end > whole ? 1u : 0u)) // no digit before or after the full stop
        return false;
    if (end < word.size() && (word[end] == 'e' || word[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < word.size() && (word[exponent] == '+' || word[exponent] == '-'))
            ++exponent;
        end = SkipDigits(word, exponent);
        if (end == exponent)
            return false;
    }
    return end == word.size();
}

template <typename T> bool ConvertWhole(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

} // namespace

bool ParseInteger(std::string_view word, int& value) {
    const std::string_view text = WithoutPlus(word);
    // A second sign after the first is not an integer, though from_chars would take "+-1".
    if (text.size() != word.size() && (text.empty() || !IsDigit(text.front())))
        return false;
    return ConvertWhole(text, value);
}

bool ParseNumber(std::string_view word, double& value) {
    return HasNumberForm(word) && ConvertWhole(WithoutPlus(word), value);
}
