#include "Platform/Edit.h"

#include "Native.h"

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

TEdit::TEdit(TComponent* Owner) : TControl(Owner, new TNativeControl(new AutoSelectLineEdit)) {}

std::string TEdit::Text() const {
    return QtWidgetAs<QLineEdit>(*this)->text().toStdString();
}

void TEdit::SetText(const std::string& text) {
    QtWidgetAs<QLineEdit>(*this)->setText(QString::fromStdString(text));
}

void TEdit::SelectAll() {
    QtWidgetAs<QLineEdit>(*this)->selectAll();
}
