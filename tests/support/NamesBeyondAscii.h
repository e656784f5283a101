#pragma once

#include <array>
#include <filesystem>

// Folder names beyond ASCII, as Explorer passes them to a program dropped on: French, and two
// outside code page 1252 (Greek, Chinese), which a program that takes its names in that code
// page loses.
inline const std::array<std::filesystem::path, 3>& FolderNamesBeyondAscii() {
    static const std::array<std::filesystem::path, 3> names{
        std::filesystem::path(u8"Donn\u00e9es \u00e9t\u00e9"),
        std::filesystem::path(u8"\u0394\u03b5\u03b4\u03bf\u03bc\u03ad\u03bd\u03b1"),
        std::filesystem::path(u8"\u6570\u636e")};
    return names;
}
