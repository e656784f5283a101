#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A scratch folder made once per fuzzing process and made the current directory, where the
// targets write the files under test.
inline void EnterFuzzFolder() {
    static const bool entered = [] {
        std::string name = (std::filesystem::temp_directory_path() / "velmora-fuzz-XXXXXX");
        std::filesystem::current_path(mkdtemp(name.data()));
        return true;
    }();
    (void)entered;
}

inline void WriteBytes(const char* name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Stops the run with a finding: libFuzzer saves the input that led here.
[[noreturn]] inline void Finding(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}
