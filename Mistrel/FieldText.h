#pragma once

#include <string_view>

// Conversions of one whole word of the results table. Each succeeds only when the word is
// wholly of its form: an integer is an optional sign and decimal digits in the 32-bit range; a
// number is an optional sign, digits with an optional full stop and fraction (at least one
// digit), and an optional exponent (e or E, an optional sign, digits), within the range of a
// double.
bool ParseInteger(std::string_view word, int& value);
bool ParseNumber(std::string_view word, double& value);
