#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A fresh folder that is the current directory for the life of the object, as the processing
// classes work in the current directory. Removed afterwards, with the old directory restored.
class TempFolder {
  public:
    TempFolder() : previous(std::filesystem::current_path()) {
        std::string name = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX");
        path = mkdtemp(name.data());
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
