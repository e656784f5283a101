#include "FirstTenLines.h"

namespace {

constexpr std::size_t kShown = 10;

} // namespace

void TFirstTenLines::Add(const std::string& line) {
    if (shown.size() < kShown)
        shown.push_back(line);
    else
        ++more;
}

std::string TFirstTenLines::Text() const {
    std::string text;
    for (std::size_t i = 0; i < shown.size(); ++i)
        text += (i ? "\n" : "") + shown[i];
    if (more > 0)
        text += "\nand " + std::to_string(more) + " more";
    return text;
}
