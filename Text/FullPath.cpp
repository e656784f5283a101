#include "FullPath.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

fs::path PathFromUtf8(std::string_view name) {
    return fs::path(std::u8string(name.begin(), name.end()));
}

std::string Utf8Of(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string FullPath(std::string_view name) {
    std::error_code error;
    const fs::path full = fs::absolute(PathFromUtf8(name), error);
    return error ? std::string(name) : Utf8Of(full.lexically_normal());
}

std::string CurrentFolder() {
    std::error_code error;
    const fs::path folder = fs::current_path(error);
    return error ? std::string() : Utf8Of(folder);
}
