#pragma once

#include <string>
#include <vector>

// Windows: the program's command line, its name first, read in UTF-16 and given as UTF-8, so
// that no name is lost to the code page of the system, as it would be in the C runtime's argv.
std::vector<std::string> CommandLineArguments();
