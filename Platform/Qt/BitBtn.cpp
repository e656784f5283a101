/*
 * Backs the button with a QPushButton whose clicked signal goes through Application's Dispatch to
 * onClick, so the mouse, the keyboard and Click() all take the same path.
 */
#include "Platform/BitBtn.h"

#include "Native.h"
#include "Platform/Application.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>

TBitBtn::TBitBtn(TComponent* Owner) : TControl(Owner, new TNativeControl(new QPushButton)) {
    // Enter and Space on the focused button press it, as Space alone does not in a plain window.
    QtWidgetAs<QPushButton>(*this)->setAutoDefault(true);
    QObject::connect(QtWidgetAs<QPushButton>(*this), &QPushButton::clicked,
                     [this] { Application->Dispatch(onClick, this); });
}

void TBitBtn::Click() {
    QtWidgetAs<QPushButton>(*this)->click();
}

// Only bkOK makes the button the default one. For bkCustom the picture chosen first is the cancel
// one, but it goes unused, as the icon is then cleared.
void TBitBtn::ApplyKind() {
    const QStyle::StandardPixmap picture =
        kind == bkOK ? QStyle::SP_DialogOkButton : QStyle::SP_DialogCancelButton;
    auto* button = QtWidgetAs<QPushButton>(*this);
    button->setIcon(kind == bkCustom ? QIcon() : QApplication::style()->standardIcon(picture));
    button->setDefault(kind == bkOK);
}

void TBitBtn::SetCaption(const std::string& caption) {
    QtWidgetAs<QPushButton>(*this)->setText(QString::fromStdString(caption));
}
