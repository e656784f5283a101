/*
 * Handles the Text property of a layout for the edit box and passes every other property on to
 * TControl.
 */
#include "Edit.h"

#include "LayoutValues.h"

void TEdit::SetProperty(const std::string& property, const LayoutValue& value) {
    if (property == "Text")
        SetText(StringValue(property, value));
    else
        TControl::SetProperty(property, value);
}
