#include "BitBtn.h"

#include "Application.h"
#include "LayoutValues.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>

namespace {

QPushButton* Button(QWidget* widget) {
    return static_cast<QPushButton*>(widget);
}

} // namespace

TBitBtn::TBitBtn(TComponent* Owner) : TControl(Owner, new QPushButton) {
    // Enter and Space on the focused button press it, as Space alone does not in a plain window.
    Button(Widget())->setAutoDefault(true);
    QObject::connect(Button(Widget()), &QPushButton::clicked,
                     [this] { Application->Dispatch(onClick, this); });
}

void TBitBtn::Click() {
    Button(Widget())->click();
}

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
    const QStyle::StandardPixmap picture =
        kind == bkOK ? QStyle::SP_DialogOkButton : QStyle::SP_DialogCancelButton;
    Button(Widget())->setIcon(kind == bkCustom ? QIcon()
                                               : QApplication::style()->standardIcon(picture));
    Button(Widget())->setDefault(kind == bkOK);
}

void TBitBtn::SetEvent(const std::string& event, const TNotifyEvent& handler) {
    if (event != "OnClick")
        return TControl::SetEvent(event, handler);
    onClick = handler;
}

void TBitBtn::SetCaption(const std::string& caption) {
    Button(Widget())->setText(QString::fromStdString(caption));
}
