#include "Edit.h"

#include "Application.h"
#include "LayoutValues.h"

#include <QLineEdit>

TEdit::TEdit(TComponent* Owner) : TControl(Owner, new QLineEdit) {
    QObject::connect(static_cast<QLineEdit*>(Widget()), &QLineEdit::returnPressed,
                     [this] { Application->Dispatch(onEnter, this); });
}

std::string TEdit::Text() const {
    return static_cast<QLineEdit*>(Widget())->text().toStdString();
}

void TEdit::SetText(const std::string& text) {
    static_cast<QLineEdit*>(Widget())->setText(QString::fromStdString(text));
}

void TEdit::SetProperty(const std::string& property, const LayoutValue& value) {
    if (property == "Text")
        SetText(StringValue(property, value));
    else
        TControl::SetProperty(property, value);
}
