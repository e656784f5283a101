/*
 * Takes the button's own layout entries, Kind and OnClick, and hands other names to TControl,
 * which raises Exception for those it does not know.
 */
#include "BitBtn.h"

#include "LayoutValues.h"

void TBitBtn::SetProperty(const std::string& property, const LayoutValue& value) {
    if (property != "Kind")
        return TControl::SetProperty(property, value);
    const std::string kindName = IdentifierValue(property, value);
    if (kindName == "bkOK")
        kind = bkOK;
    else if (kindName == "bkAbort")
        kind = bkAbort;
    else if (kindName == "bkCustom")
        kind = bkCustom;
    else
        BadValue(property, kindName);
    ApplyKind();
}

void TBitBtn::SetEvent(const std::string& event, const TNotifyEvent& handler) {
    if (event != "OnClick")
        return TControl::SetEvent(event, handler);
    // Replaces the default handler that does nothing, so onClick is callable even without a
    // binding.
    onClick = handler;
}
