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

// The full path of name: made absolute against the current folder, with "." and ".." resolved
// in its text (links are not followed); "" for "".
std::string FullPath(std::string_view name);

// The current folder's full path; "" when it cannot be found.
std::string CurrentFolder();
