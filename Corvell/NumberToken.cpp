#include "NumberToken.h"

#include <charconv>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t SkipDigits(std::string_view token, std::size_t at) {
    while (at < token.size() && IsDigit(token[at]))
        ++at;
    return at;
}

std::size_t SkipSign(std::string_view token, std::size_t at) {
    return at < token.size() && (token[at] == '+' || token[at] == '-') ? at + 1 : at;
}

// Whether token has the form of a number; from_chars alone would also take inf, nan and hex.
bool HasNumberForm(std::string_view token) {
    const std::size_t start = SkipSign(token, 0);
    const std::size_t whole = SkipDigits(token, start);
    std::size_t end = whole;
    if (end < token.size() && token[end] == '.')
        end = SkipDigits(token, end + 1);
    if (end - start == (end > whole ? 1u : 0u)) // no digit before or after the full stop
        return false;
    if (end < token.size() && (token[end] == 'e' || token[end] == 'E')) {
        const std::size_t exponent = SkipSign(token, end + 1);
        end = SkipDigits(token, exponent);
        if (end == exponent)
            return false;
    }
    return end == token.size();
}

} // namespace

TokenNumber ParseNumberToken(std::string_view token, double& value) {
    if (!HasNumberForm(token))
        return TokenNumber::NotANumber;
    if (token.front() == '+') // which from_chars does not take
        token.remove_prefix(1);
    const char* end = token.data() + token.size();
    const auto [stop, error] = std::from_chars(token.data(), end, value);
    return error == std::errc() && stop == end ? TokenNumber::Number : TokenNumber::OutOfRange;
}
