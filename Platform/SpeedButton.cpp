/*
 * Takes the button's own layout properties and click event, and passes other names on to TControl.
 */
#include "SpeedButton.h"

#include "LayoutValues.h"

void TSpeedButton::SetProperty(const std::string& property, const LayoutValue& value) {
    if (property == "Glyph")
        glyph = StringValue(property, value);
    else if (property == "NumGlyphs")
        numGlyphs = IntegerValue(property, value);
    else
        TControl::SetProperty(property, value);
    // Runs whichever property was set, which works because numGlyphs starts at 1. Loaded divides
    // by it, so zero must not get through.
    if (numGlyphs < 1 || numGlyphs > 2)
        BadValue("NumGlyphs", std::to_string(numGlyphs));
}

void TSpeedButton::SetEvent(const std::string& event, const TNotifyEvent& handler) {
    if (event != "OnClick")
        return TControl::SetEvent(event, handler);
    onClick = handler;
}
