/*
 * Stores layout values in the control's members and then has the backend show them, bounds and
 * font through separate Apply functions. Names that no branch knows end in TComponent, which
 * raises Exception.
 */
#include "Control.h"

#include "LayoutValues.h"

// The font is copied, not shared: a later change to the parent's font does not reach this control,
// so the parent needs its font before its children are attached.
void TControl::SetParent(TControl* control) {
    parent = control;
    if (!ownFont)
        font = control->font;
    AttachToParent();
}

void TControl::SetProperty(const std::string& property, const LayoutValue& value) {
    if (property == "Left")
        left = IntegerValue(property, value);
    else if (property == "Top")
        top = IntegerValue(property, value);
    else if (property == "Width")
        width = IntegerValue(property, value);
    else if (property == "Height")
        height = IntegerValue(property, value);
    else if (property == "TabOrder")
        tabOrder = IntegerValue(property, value);
    else if (property == "Hint")
        hint = StringValue(property, value);
    else if (property == "Caption")
        SetCaption(StringValue(property, value));
    else if (property == "ParentFont")
        SetParentFont(IdentifierValue(property, value));
    else if (property.rfind("Font.", 0) == 0)
        SetFontProperty(property, value);
    else
        TComponent::SetProperty(property, value);
    // Bounds are shown after each single value: a layout that sets Left and then Width calls
    // ApplyBounds twice, the first time with the old width.
    if (property == "Left" || property == "Top" || property == "Width" || property == "Height")
        ApplyBounds();
}

void TControl::SetEnabled(bool value) {
    enabled = value;
    ApplyEnabled();
}

// The default for controls without a caption; a class that has one overrides this.
void TControl::SetCaption(const std::string&) {
    Unknown("property", "Caption");
}

// A control has its parent's font until it sets one of its own, so ParentFont needs no work.
void TControl::SetParentFont(const std::string& value) {
    if (value != "true" && value != "false")
        BadValue("ParentFont", value);
}

void TControl::SetFontProperty(const std::string& property, const LayoutValue& value) {
    if (property == "Font.Name") {
        font.name = StringValue(property, value);
    } else if (property == "Font.Height") {
        font.height = IntegerValue(property, value);
    } else if (property == "Font.Style") {
        for (const std::string& style : SetValue(property, value)) {
            if (style == "fsBold")
                font.bold = true;
            else if (style == "fsItalic")
                font.italic = true;
            else
                BadValue(property, style);
        }
    } else if (property == "Font.Color") {
        // One colour name is accepted and nothing is stored, as with the charset below.
        if (IdentifierValue(property, value) != "clWindowText")
            BadValue(property, value.text);
    } else if (property == "Font.Charset") {
        if (IdentifierValue(property, value) != "DEFAULT_CHARSET")
            BadValue(property, value.text);
    } else {
        TComponent::SetProperty(property, value);
    }
    // From now on SetParent leaves the whole font alone, not just the part set here: with only
    // Font.Height given before attaching, the name and style stay the control's own too.
    ownFont = true;
    ApplyFont();
}
