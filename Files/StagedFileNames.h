#pragma once

#include <string>

// Plain looks at names, for staging and its recovery.

// The file that writing to target reaches: a symbolic link's own file.
std::string FileOf(const std::string& target);
bool NameExists(const std::string& name);
// Removes the file name, if there is one.
void RemoveName(const std::string& name);
// Creates a new, empty temporary beside file, named as LeftoverName names a new file, and
// returns its name; "" with why set (the system's reason) when none can be made.
std::string CreateBeside(const std::string& file, std::string& why);
