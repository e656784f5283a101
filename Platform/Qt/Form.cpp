#include "Platform/Forms.h"

#include "Native.h"
#include "Platform/BitBtn.h"
#include "Platform/Edit.h"

#include <QEvent>
#include <QLineEdit>
#include <QScreen>

namespace {

// A top-level window that can centre itself, frame and all, on its screen when first shown.
class FormWindow : public QWidget {
  public:
    FormWindow() : QWidget(nullptr, Qt::Window) {}
    bool centreOnFirstShow = false;

  protected:
    void showEvent(QShowEvent* event) override {
        if (centreOnFirstShow && screen()) {
            centreOnFirstShow = false;
            awaitingFrame = true;
            Centre();
        }
        QWidget::showEvent(event);
    }
    // A window manager adds its frame only after the window is first shown: once it is there
    // (at the latest when the window becomes active), the window is centred again by the
    // frame's size.
    bool event(QEvent* event) override {
        const bool handled = QWidget::event(event);
        const bool activated = event->type() == QEvent::WindowActivate;
        if (awaitingFrame && (activated || event->type() == QEvent::Move) &&
            frameGeometry().size() != size()) {
            awaitingFrame = false;
            Centre();
        }
        awaitingFrame = awaitingFrame && !activated;
        return handled;
    }

  private:
    void Centre() {
        QRect frame = frameGeometry();
        frame.moveCenter(screen()->availableGeometry().center());
        move(frame.topLeft());
    }

    bool awaitingFrame = false;
};

} // namespace

TNativeControl* TForm::NewWindow(const std::string&) {
    return new TNativeControl(new FormWindow);
}

void TForm::SetCaption(const std::string& caption) {
    QtWidget(*this)->setWindowTitle(QString::fromStdString(caption));
}

void TForm::Loaded() {
    QWidget* window = QtWidget(*this);
    window->setObjectName(QString::fromStdString(Name()));
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (borderIcons.count(biSystemMenu))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (borderIcons.count(biMinimize))
        flags |= Qt::WindowMinimizeButtonHint;
    if (borderIcons.count(biMaximize) && !fixedFrame)
        flags |= Qt::WindowMaximizeButtonHint;
    window->setWindowFlags(flags);
    if (fixedFrame)
        window->setFixedSize(clientWidth, clientHeight);
    else
        window->resize(clientWidth, clientHeight);
    static_cast<FormWindow*>(window)->centreOnFirstShow = centred;
    const std::vector<TControl*> chain = TabSequence();
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(QtWidget(*chain[i - 1]), QtWidget(*chain[i]));
    if (!chain.empty())
        QtWidget(*chain.front())->setFocus();
    if (TBitBtn* button = DefaultButton())
        for (TControl* control : chain)
            if (dynamic_cast<TEdit*>(control))
                QObject::connect(QtWidgetAs<QLineEdit>(*control), &QLineEdit::returnPressed,
                                 [button] { button->Click(); });
}

void TForm::Show() {
    QtWidget(*this)->show();
}

void TForm::Close() {
    QtWidget(*this)->close();
}

bool TForm::Visible() const {
    return QtWidget(*this)->isVisible();
}
