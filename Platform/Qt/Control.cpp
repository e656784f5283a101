/*
 * Carries a control's stored parent, bounds and font over to its Qt widget; the parent must have
 * its own widget before AttachToParent runs.
 */
#include "Platform/Control.h"

#include "Native.h"

#include <cstdlib>

TControl::TControl(TComponent* Owner, TNativeControl* window) : TComponent(Owner), native(window) {}

TControl::~TControl() = default;

void TControl::AttachToParent() {
    QtWidget(*this)->setParent(QtWidget(*parent));
    QtWidget(*this)->setObjectName(QString::fromStdString(Name())); // found by it in tests
    ApplyFont();
}

void TControl::ApplyBounds() {
    QtWidget(*this)->setGeometry(left, top, width, height);
}

void TControl::ApplyFont() {
    QFont shown = QtWidget(*this)->font();
    // An empty name or a zero height keeps the family or size the widget already has.
    if (!font.name.empty())
        shown.setFamilies({QString::fromStdString(font.name), "Sans Serif"});
    // The sign is dropped: -13 and 13 both give 13 pixels.
    if (font.height != 0)
        shown.setPixelSize(std::abs(font.height));
    shown.setBold(font.bold);
    shown.setItalic(font.italic);
    QtWidget(*this)->setFont(shown);
}
