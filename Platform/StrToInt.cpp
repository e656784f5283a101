/*
 * Leaves the parsing to ParseInteger and turns any result but Done into an EConvertError quoting
 * the text.
 */
#include "StrToInt.h"

#include "Exception.h"
#include "Text/Numbers.h"

#include <string>

int StrToInt(std::string_view text) {
    int value = 0;
    if (ParseInteger(text, value) != Conversion::Done)
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value.");
    return value;
}
