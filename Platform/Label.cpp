/*
 * Shows the label as a QLabel, made in the constructor, so SetCaption can cast to it.
 */
#include "Label.h"

#include <QLabel>

TLabel::TLabel(TComponent* Owner) : TControl(Owner, new QLabel) {
    Widget()->setFocusPolicy(Qt::NoFocus);
}

// Sizing waits until the layout is read, when caption and font are both set.
void TLabel::Loaded() {
    Widget()->adjustSize();
}

void TLabel::SetCaption(const std::string& caption) {
    static_cast<QLabel*>(Widget())->setText(QString::fromStdString(caption));
}
