#pragma once

#include <cstdlib>
#include <string>

// The program that a test starts: the one built, at built; or, when the environment's
// VELMORA_PROGRAMS names a folder, the program of the same file name there. The second run of
// the tests on Windows so starts the copies whose manifests' UTF-8 code page is neutralised.
inline std::string ProgramUnderTest(const std::string& built) {
    const char* const folder = std::getenv("VELMORA_PROGRAMS");
    if (folder == nullptr || *folder == '\0')
        return built;
    const std::size_t slash = built.find_last_of("/\\");
    return std::string(folder) + "/" +
           (slash == std::string::npos ? built : built.substr(slash + 1));
}

// Whether this run starts the copies with the code page neutralised.
inline bool RunsTheNeutralisedCopies() {
    const char* const folder = std::getenv("VELMORA_PROGRAMS");
    return folder != nullptr && *folder != '\0';
}
