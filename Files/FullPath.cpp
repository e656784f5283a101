#include "FullPath.h"

#include <filesystem>
#include <system_error>
#ifdef _WIN32
#include "DeviceNames.h"
#include "Wide.h"

#include <windows.h>
#endif

namespace fs = std::filesystem;

fs::path PathFromUtf8(std::string_view name) {
#ifdef _WIN32
    return fs::path(Wide(name));
#else
    return fs::path(std::u8string(name.begin(), name.end()));
#endif
}

std::string Utf8Of(const fs::path& path) {
#ifdef _WIN32
    return Narrow(path.native());
#else
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#endif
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
    if (error || full.size() < kMaxPath)
        return path;
    return fs::path(network ? L"\\\\?\\UNC" + full.substr(1) : L"\\\\?\\" + full);
#else
    return path;
#endif
}

std::string FullPath(std::string_view name) {
    const fs::path path = PathFromUtf8(name);
#ifdef _WIN32
    // Windows makes a device's name in the path the device's own (\\.\COM1): such a name is
    // joined to the current folder as it is written.
    if (path.is_relative() && !path.has_root_name() && !path.has_root_directory() &&
        !WindowsDeviceInPath(name).empty())
        return Utf8Of((CurrentFolderPath() / path).lexically_normal().make_preferred());
#endif
    std::error_code error;
    const fs::path full = fs::absolute(path, error);
    return error ? std::string(name) : Utf8Of(full.lexically_normal());
}

bool IsFolder(std::string_view name) {
    std::error_code ignored;
    return fs::is_directory(OpeningPath(name), ignored);
}

fs::path CurrentFolderPath() {
#ifdef _WIN32
    // The C runtime reads it through a buffer of MAX_PATH characters, which a longer folder
    // overruns: asked for its length first, the system gives it whole.
    for (;;) {
        const DWORD length = GetCurrentDirectoryW(0, nullptr);
        if (length == 0)
            return {};
        std::wstring folder(length, L'\0');
        const DWORD written = GetCurrentDirectoryW(length, folder.data());
        if (written == 0)
            return {};
        if (written < length) {
            folder.resize(written);
            return fs::path(folder);
        }
    }
#else
    std::error_code error;
    fs::path folder = fs::current_path(error);
    return error ? fs::path() : folder;
#endif
}

std::string CurrentFolder() {
    return Utf8Of(CurrentFolderPath());
}
