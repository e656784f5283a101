/*
 * Shows text in a QLabel kept out of Tab and click focus; Loaded then resizes it to fit its
 * content.
 */
#include "Platform/Label.h"

#include "Native.h"

#include <QLabel>

TLabel::TLabel(TComponent* Owner) : TControl(Owner, new TNativeControl(new QLabel)) {
    QtWidget(*this)->setFocusPolicy(Qt::NoFocus);
}

void TLabel::Loaded() {
    QtWidget(*this)->adjustSize();
}

void TLabel::SetCaption(const std::string& caption) {
    QtWidgetAs<QLabel>(*this)->setText(QString::fromStdString(caption));
}
