/*
 * Joins the items with a line break before each but the first; 12 items end in "and 2 more", while
 * exactly ten add no such line.
 */
#include "TextList.h"

std::string FirstTenLines(const std::vector<std::string>& items) {
    constexpr std::size_t kShown = 10;
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < kShown; ++i)
        text += (i ? "\n" : "") + items[i];
    if (items.size() > kShown)
        text += "\nand " + std::to_string(items.size() - kShown) + " more";
    return text;
}
