#pragma once

#include <string>
#include <vector>

// The items one per line, for a message box: the first ten, then "and N more" for the rest.
std::string FirstTenLines(const std::vector<std::string>& items);
