/*
 * Gathers lines up to a limit and counts the rest, so the text can end with the number left out.
 */
#include "FirstLines.h"

void TFirstLines::Add(const std::string& line) {
    if (shown.size() < keep)
        shown.push_back(line);
    else
        ++more;
}

std::string TFirstLines::Text(const std::string& afterMore) const {
    std::string text;
    for (std::size_t i = 0; i < shown.size(); ++i)
        text += (i ? "\n" : "") + shown[i];
    // With keep at 10 and 13 lines added, this adds "and 3 more".
    if (more > 0)
        text += "\nand " + std::to_string(more) + " more" + afterMore;
    return text;
}
