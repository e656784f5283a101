/*
 * Shows the group as a QGroupBox titled with the caption and kept out of Tab and click focus.
 */
#include "Platform/GroupBox.h"

#include "Native.h"

#include <QGroupBox>

TGroupBox::TGroupBox(TComponent* Owner) : TControl(Owner, new TNativeControl(new QGroupBox)) {
    QtWidget(*this)->setFocusPolicy(Qt::NoFocus);
}

void TGroupBox::SetCaption(const std::string& caption) {
    QtWidgetAs<QGroupBox>(*this)->setTitle(QString::fromStdString(caption));
}
