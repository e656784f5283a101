/*
 * Words a count with its noun, adding a plain "s" for the plural: 0 gives "0 records".
 */
#include "Counted.h"

std::string Counted(std::int64_t count, const std::string& noun,
                    std::optional<std::int64_t> whole) {
    if (whole)
        return std::to_string(count) + " of " + std::to_string(*whole) + " " + noun + "s";
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}
