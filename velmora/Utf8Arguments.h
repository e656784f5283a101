#pragma once

#include <string>
#include <vector>

// Windows: the tool's command line, read in UTF-16 and turned into UTF-8, so that no name is
// lost to the code page of the system.
std::vector<std::string> Utf8Arguments();
