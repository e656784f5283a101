/*
 * Counts NULs at even and odd byte positions apart, since a Latin character's UTF-16 unit has one
 * NUL byte, first or second by byte order.
 */
#include "Utf16.h"

#include <algorithm>

bool LooksLikeUtf16WithoutMark(std::string_view start) {
    constexpr std::size_t kLookedAt = 64;
    const std::size_t pairs = std::min(start.size(), kLookedAt) / 2;
    if (pairs < 2)
        return false;
    std::size_t evenNuls = 0;
    std::size_t oddNuls = 0;
    for (std::size_t pair = 0; pair < pairs; ++pair) {
        if (start[2 * pair] == '\0')
            ++evenNuls;
        if (start[2 * pair + 1] == '\0')
            ++oddNuls;
    }
    // Multiplied out to avoid fractions: of 32 pairs, most needs 24 NULs, few allows 8.
    const auto most = [pairs](std::size_t nuls) { return 4 * nuls >= 3 * pairs; };
    const auto few = [pairs](std::size_t nuls) { return 4 * nuls <= pairs; };
    return (most(evenNuls) && few(oddNuls)) || (most(oddNuls) && few(evenNuls));
}
