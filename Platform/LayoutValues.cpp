/*
 * Unwraps layout values for the SetProperty methods. Each reader first has Require compare the
 * kind, without converting: the string "90" is refused where an integer is needed. The messages
 * name the property only; TForm::SetProperties catches them and adds the layout and line.
 */
#include "LayoutValues.h"

#include "Exception.h"

namespace {

void Require(const std::string& property, const LayoutValue& value, LayoutValue::Kind kind,
             const char* what) {
    if (value.kind != kind)
        throw Exception("Property '" + property + "' needs " + what + ".");
}

} // namespace

int IntegerValue(const std::string& property, const LayoutValue& value) {
    Require(property, value, LayoutValue::Kind::Integer, "an integer");
    // The parser has already refused integers outside the range of int, so a value read from a
    // layout is not cut.
    return static_cast<int>(value.integer);
}

std::string StringValue(const std::string& property, const LayoutValue& value) {
    Require(property, value, LayoutValue::Kind::String, "a string");
    return value.text;
}

std::string IdentifierValue(const std::string& property, const LayoutValue& value) {
    Require(property, value, LayoutValue::Kind::Identifier, "an identifier");
    return value.text;
}

std::vector<std::string> SetValue(const std::string& property, const LayoutValue& value) {
    Require(property, value, LayoutValue::Kind::Set, "a set");
    return value.items;
}

void BadValue(const std::string& property, const std::string& value) {
    throw Exception("Property '" + property + "' cannot be '" + value + "'.");
}
