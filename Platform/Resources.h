#pragma once

#include <string>

// The text of the program's window layout resource of that name. Raises Exception naming the
// resource when the program has none of that name. Each backend defines it (Backend.h).
std::string LayoutResource(const std::string& name);
