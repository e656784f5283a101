/*
 * Shows the group box as a QGroupBox; the constructor makes that widget, which is what
 * SetCaption's cast relies on.
 */
#include "GroupBox.h"

#include <QGroupBox>

TGroupBox::TGroupBox(TComponent* Owner) : TControl(Owner, new QGroupBox) {
    Widget()->setFocusPolicy(Qt::NoFocus);
}

void TGroupBox::SetCaption(const std::string& caption) {
    static_cast<QGroupBox*>(Widget())->setTitle(QString::fromStdString(caption));
}
