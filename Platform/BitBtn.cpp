#include "BitBtn.h"

#include "LayoutValues.h"

void TBitBtn::SetProperty(const std::string& property, const LayoutValue& value) {
    if (property != "Kind")
        return TControl::SetProperty(property, value);
    const std::string name = IdentifierValue(property, value);
    if (name == "bkOK")
        kind = bkOK;
    else if (name == "bkAbort")
        kind = bkAbort;
    else if (name == "bkCustom")
        kind = bkCustom;
    else
        BadValue(property, name);
    ApplyKind();
}

void TBitBtn::SetEvent(const std::string& event, const TNotifyEvent& handler) {
    if (event != "OnClick")
        return TControl::SetEvent(event, handler);
    onClick = handler;
}
