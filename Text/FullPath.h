#pragma once

#include <string>
#include <string_view>

// Full paths for messages, as UTF-8. Narrow names are UTF-8 (on Windows by the programs' code
// page).

// The full path of name: made absolute against the current folder, with "." and ".." resolved
// in its text (links are not followed); "" for "".
std::string FullPath(std::string_view name);

// The current folder's full path; "" when it cannot be found.
std::string CurrentFolder();
