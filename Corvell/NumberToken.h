#pragma once

#include <string_view>

// How one white-space-separated token of a run file reads as a number.
enum class TokenNumber { Number, NotANumber, OutOfRange };

// Converts token, which must be wholly a number as the stream's extraction of a double reads
// one: an optional sign, digits with an optional full stop and fraction (at least one digit),
// and an optional exponent (e or E, an optional sign, digits), within the range of a double.
TokenNumber ParseNumberToken(std::string_view token, double& value);
