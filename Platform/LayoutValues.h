#pragma once

#include "Layout.h"

#include <string>
#include <vector>

// The value of a layout property as the kind a component needs; each raises Exception naming
// the property when the value is of another kind.
int IntegerValue(const std::string& property, const LayoutValue& value);
std::string StringValue(const std::string& property, const LayoutValue& value);
std::string IdentifierValue(const std::string& property, const LayoutValue& value);
std::vector<std::string> SetValue(const std::string& property, const LayoutValue& value);
// Raises Exception: the value is not one that the property takes.
[[noreturn]] void BadValue(const std::string& property, const std::string& value);
