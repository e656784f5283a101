#include "StrToInt.h"

#include "Exception.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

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

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

int StrToInt(std::string_view text) {
    std::string_view digits = TrimBlanks(text);
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // from_chars would accept a second sign; only digits may follow ours.
    std::int64_t magnitude = 0;
    const char* end = digits.data() + digits.size();
    auto [stop, error] = digits.empty() || !IsDigit(digits.front())
                             ? std::from_chars_result{digits.data(), std::errc::invalid_argument}
                             : std::from_chars(digits.data(), end, magnitude);
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (error != std::errc() || stop != end || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value.");
    return static_cast<int>(value);
}
