#include "DeviceNames.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// The digits that Windows reads after COM and LPT, ASCII and the superscripts of Latin-1, in
// UTF-8.
constexpr std::array<std::string_view, 13> kPortDigits = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "\u00B9", "\u00B2", "\u00B3"};

std::string Capitals(std::string_view text) {
    std::string capitals(text);
    std::transform(capitals.begin(), capitals.end(), capitals.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return capitals;
}

// name without the trailing dots and blanks that Windows drops.
std::string_view Trimmed(std::string_view name) {
    const std::size_t end = name.find_last_not_of(". ");
    return end == std::string_view::npos ? std::string_view() : name.substr(0, end + 1);
}

// The part of name before its extension, without the blanks that end it.
std::string_view Stem(std::string_view name) {
    const std::string_view stem = name.substr(0, name.find('.'));
    return stem.substr(0, stem.find_last_not_of(' ') + 1);
}

// The device that the stem of a name stands for, in capitals; "" for none.
std::string DeviceOfStem(std::string_view stem) {
    std::string capitals = Capitals(stem);
    for (const char* device : {"CON", "PRN", "AUX", "NUL"})
        if (capitals == device)
            return capitals;
    const std::string_view port = std::string_view(capitals).substr(0, 3);
    if (port != "COM" && port != "LPT")
        return "";
    const std::string_view digit = std::string_view(capitals).substr(3);
    const bool isDigit =
        std::find(kPortDigits.begin(), kPortDigits.end(), digit) != kPortDigits.end();
    return isDigit ? capitals : "";
}

// Why Windows cannot have the file or folder name, else "".
std::string WhyNotName(std::string_view name) {
    const std::string_view trimmed = Trimmed(name);
    const std::string_view stem = Stem(trimmed);
    const std::string device = DeviceOfStem(stem);
    if (device.empty())
        return "";
    const std::string other =
        std::string(stem) + "-1" +
        std::string(trimmed.substr(std::min(trimmed.find('.'), trimmed.size())));
    return "Windows takes the name '" + std::string(name) + "' for its device " + device +
           ", not a file or folder; choose another name, such as '" + other + "'";
}

} // namespace

std::string WindowsDeviceInPath(std::string_view path) {
    if (Capitals(path) == "NUL")
        return "";
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find_first_of("/\\", start), path.size());
        if (std::string why = WhyNotName(path.substr(start, end - start)); !why.empty())
            return why;
        start = end + 1;
    }
    return "";
}
