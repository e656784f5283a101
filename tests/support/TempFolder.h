#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

// A fresh folder that is the current directory for the life of the object, as the processing
// classes work in the current directory. Removed afterwards, with the old directory restored.
class TempFolder {
  public:
    TempFolder() : previous(std::filesystem::current_path()), path(MakeFolder()) {
        std::filesystem::current_path(path);
    }
    ~TempFolder() {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

  private:
    // A new folder in the temporary folder, under a name no other test process has taken.
    static std::filesystem::path MakeFolder() {
        std::random_device random;
        for (;;) {
            std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                           ("velmora-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(folder))
                return folder;
        }
    }

    std::filesystem::path previous;
    std::filesystem::path path;
};

inline void WriteFile(const std::filesystem::path& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
}

inline std::string ReadFile(const std::filesystem::path& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// How many lines the file holds, each ended by a newline.
inline std::size_t LineCount(const std::filesystem::path& name) {
    const std::string text = ReadFile(name);
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The bytes that writing text through a text-mode stream gives: on Windows each newline is
// stored as CR LF.
inline std::string Native(const std::string& text) {
#ifdef _WIN32
    std::string bytes;
    for (char c : text) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
#else
    return text;
#endif
}

// Text from bytes written in text mode: on Windows each CR LF back to a newline.
inline std::string FromNative(const std::string& bytes) {
#ifdef _WIN32
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes.compare(i, 2, "\r\n") != 0)
            text += bytes[i];
    return text;
#else
    return bytes;
#endif
}
