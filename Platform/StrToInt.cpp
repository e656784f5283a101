#include "StrToInt.h"

#include "Exception.h"
#include "Text/Numbers.h"

int StrToInt(std::string_view text) {
    int value = 0;
    if (ParseInteger(text, value) != Conversion::Done)
        throw EConvertError(NotAnInteger(text));
    return value;
}
