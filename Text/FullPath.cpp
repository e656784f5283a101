/*
 * Converts between UTF-8 names and filesystem paths and makes names absolute, using error codes so
 * that a failed lookup gives a fallback instead of an exception.
 */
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

fs::path OpeningPath(std::string_view name) {
    fs::path path = PathFromUtf8(name);
#ifdef _WIN32
    constexpr std::size_t kMaxPath = 260;
    if (path.native().starts_with(L"\\\\?\\"))
        return path;
    // A network path (\\server\share) is full already; its text is normalised after the first
    // backslash, as a path here takes the second one for the root.
    const fs::path preferred = fs::path(path).make_preferred();
    const bool network = preferred.native().starts_with(L"\\\\");
    std::error_code error;
    const std::wstring full =
        network ? L"\\" + fs::path(preferred.native().substr(1)).lexically_normal().native()
                : fs::absolute(path, error).lexically_normal().native();
    // The limit counts the closing null, so a full path of 259 characters still passes; the name
    // is then returned as given, relative or not.
    if (error || full.size() < kMaxPath)
        return path;
    // Windows does not resolve "." or ".." behind this prefix, hence the normalising above.
    // C:\data becomes \\?\C:\data, and \\server\share becomes \\?\UNC\server\share.
    return fs::path(network ? L"\\\\?\\UNC" + full.substr(1) : L"\\\\?\\" + full);
#else
    return path;
#endif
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
