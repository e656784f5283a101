// The integer conversion of the index boxes: either the exact value of the text or the
// conversion error, never anything else.
#include "Platform/Exception.h"
#include "Platform/StrToInt.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

// What the text should give: blanks, an optional sign, digits, blanks, within 32 bits.
std::optional<int> Reference(std::string_view text) {
    std::size_t at = 0, end = text.size();
    while (at < end && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    while (end > at && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    bool negative = false;
    if (at < end && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    if (at == end)
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (; at < end; ++at) {
        if (text[at] < '0' || text[at] > '9')
            return std::nullopt;
        magnitude = std::min<std::int64_t>(magnitude * 10 + (text[at] - '0'), 1LL << 40);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<int> expected = Reference(text);
    try {
        const int value = StrToInt(text);
        if (!expected || *expected != value)
            std::abort();
    } catch (const EConvertError& error) {
        if (expected)
            std::abort();
    }
    return 0;
}
