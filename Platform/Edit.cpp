#include "Edit.h"

#include "Application.h"
#include "LayoutValues.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace {

// Selects its whole text whenever it receives the focus other than by a click (Tab, a
// mnemonic, the window opening or coming back), so that typing replaces the text.
class AutoSelectLineEdit : public QLineEdit {
  protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
            selectAll();
    }
};

} // namespace

TEdit::TEdit(TComponent* Owner) : TControl(Owner, new AutoSelectLineEdit) {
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
