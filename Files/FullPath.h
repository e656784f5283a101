#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Full paths for messages, as UTF-8. Narrow names are UTF-8 (on Windows by the programs' code
// page).

// The path of a UTF-8 name, and the UTF-8 text of a path. A path made straight from a narrow
// string would read it in the code page of Windows.
std::filesystem::path PathFromUtf8(std::string_view name);
std::string Utf8Of(const std::filesystem::path& path);

// The path to open or create the file of a UTF-8 name by. On Windows a full path of MAX_PATH
// (260) characters or more is given in the \\?\ form, the only one in which Windows before 10
// (and 10 without long paths enabled) takes it.
std::filesystem::path OpeningPath(std::string_view name);

// The full path of name: made absolute against the current folder, with "." and ".." resolved
// in its text (links are not followed); "" for "".
std::string FullPath(std::string_view name);

// Whether a folder stands at the UTF-8 name.
bool IsFolder(std::string_view name);

// Why a file cannot be written at a name that a folder has.
inline constexpr const char* kFolderHasTheName = "a folder has its name";

// The current folder's full path, whatever its length; empty when it cannot be found.
std::filesystem::path CurrentFolderPath();
// The same as UTF-8.
std::string CurrentFolder();
