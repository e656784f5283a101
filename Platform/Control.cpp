#include "Control.h"

#include "LayoutValues.h"

#include <QWidget>

TControl::TControl(TComponent* Owner, QWidget* widget) : TComponent(Owner), widget(widget) {}

TControl::~TControl() {
    delete widget;
}

void TControl::SetParent(TControl* control) {
    parent = control;
    widget->setParent(control->Widget());
}

void TControl::SetProperty(const std::string& property, const LayoutValue& value) {
    QRect geometry = widget->geometry();
    if (property == "Left")
        geometry.moveLeft(IntegerValue(property, value));
    else if (property == "Top")
        geometry.moveTop(IntegerValue(property, value));
    else if (property == "Width")
        geometry.setWidth(IntegerValue(property, value));
    else if (property == "Height")
        geometry.setHeight(IntegerValue(property, value));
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
    widget->setGeometry(geometry);
}

void TControl::SetCaption(const std::string&) {
    Unknown("property", "Caption");
}

// A widget's font is its parent's unless set, so ParentFont needs no work of its own.
void TControl::SetParentFont(const std::string& value) {
    if (value != "true" && value != "false")
        BadValue("ParentFont", value);
}

void TControl::SetFontProperty(const std::string& property, const LayoutValue& value) {
    QFont font = widget->font();
    if (property == "Font.Name") {
        font.setFamilies({QString::fromStdString(StringValue(property, value)), "Sans Serif"});
    } else if (property == "Font.Height") {
        // A negative height is the character height in pixels, as at 96 dots per inch.
        font.setPixelSize(std::max(1, std::abs(IntegerValue(property, value))));
    } else if (property == "Font.Style") {
        for (const std::string& style : SetValue(property, value)) {
            if (style == "fsBold")
                font.setBold(true);
            else if (style == "fsItalic")
                font.setItalic(true);
            else
                BadValue(property, style);
        }
    } else if (property == "Font.Color") {
        if (IdentifierValue(property, value) != "clWindowText")
            BadValue(property, value.text);
    } else if (property == "Font.Charset") {
        if (IdentifierValue(property, value) != "DEFAULT_CHARSET")
            BadValue(property, value.text);
    } else {
        TComponent::SetProperty(property, value);
    }
    widget->setFont(font);
}
