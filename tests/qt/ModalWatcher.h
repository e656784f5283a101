#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

// What a user saw in one message box.
struct SeenBox {
    QMessageBox::Icon icon;
    QString title;
    QString text;
    bool windowsVisible; // whether any other top-level window was visible meanwhile
};

// Watches for modal widgets while an action runs, as a user at the screen would: each modal
// widget that comes up is handed to a handler once it is on the screen, and the handler must
// dismiss it. The default handler reads a message box and presses its OK button.
//
// A widget is on the screen once the window system has exposed its window. Before that its
// geometry may still be settling: on X the server reports a box's sizes one after another, and
// on a busy machine the box can sit for a while at an early one, its OK button laid out with no
// height, where a click hits nothing. So the watcher notes each modal widget as it is shown and
// hands it on when its window is exposed.
class ModalWatcher : public QObject {
  public:
    using Handler = std::function<void(QWidget* modal)>;

    // How long an action may take with all its modal widgets; those still open then are closed
    // and recorded as boxes whose text says so, so that the test fails on them.
    static constexpr int kDeadlineMs = 20000;

    // Runs action and returns the message boxes it showed, in order.
    std::vector<SeenBox> Run(const std::function<void()>& action) {
        return Run(action, [this](QWidget* modal) { PressOk(modal); });
    }

    std::vector<SeenBox> Run(const std::function<void()>& action, const Handler& onModal) {
        boxes.clear();
        handler = onModal;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [this] { CloseLeftovers(); });
        deadline.start(kDeadlineMs);
        QApplication::instance()->installEventFilter(this);
        action();
        QApplication::instance()->removeEventFilter(this);
        shown.clear();
        handler = nullptr;
        return boxes;
    }

    // Reads a message box and presses its OK button. Anything else is closed, and recorded
    // as a box whose text names it, so that the test fails on it; so is a box that the press
    // did not close.
    void PressOk(QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QAbstractButton* ok = box ? box->button(QMessageBox::Ok) : nullptr;
        if (!ok || box->buttons().size() != 1) {
            Fail(modal, "unexpected");
            return;
        }
        Record(box);
        QPointer<QMessageBox> pressed = box;
        QTest::mouseClick(ok, Qt::LeftButton);
        if (QMessageBox* still = pressed.data(); still && still->isVisible())
            Fail(still, "OK did not close");
    }

    void Record(QMessageBox* box) {
        bool others = false;
        for (QWidget* window : QApplication::topLevelWidgets())
            others |= window != box && window->isVisible() && !window->isAncestorOf(box) &&
                      !qobject_cast<QMessageBox*>(window);
        boxes.push_back({box->icon(), box->windowTitle(), box->text(), others});
    }

    // How many boxes the current Run has seen so far.
    std::size_t Seen() const { return boxes.size(); }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && !event->spontaneous() && object->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(object);
            if (widget->isWindow() && widget->isModal())
                shown.push_back(widget);
        } else if (auto* window = qobject_cast<QWindow*>(object);
                   window && event->type() == QEvent::Expose) {
            HandOnExposed(window);
        }
        return false;
    }

  private:
    // Hands the modal widget of window to the handler once the window is exposed. The handler
    // runs from an event of its own, inside the widget's modal loop: it may open further modal
    // widgets, and a widget dismissed before its loop began would leave that loop running.
    void HandOnExposed(QWindow* window) {
        if (!window->isExposed())
            return;
        for (auto it = shown.begin(); it != shown.end(); ++it) {
            QWidget* modal = *it;
            if (modal && modal->windowHandle() == window) {
                shown.erase(it);
                QTimer::singleShot(0, modal, [this, modal] {
                    if (handler)
                        handler(modal);
                });
                return;
            }
        }
    }

    void CloseLeftovers() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->isModal())
                Fail(window, "still open at the deadline:");
    }

    // Records modal as a box whose text says what went wrong with it, and closes it.
    void Fail(QWidget* modal, const char* what) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QString text = QString("%1 %2").arg(what, modal->metaObject()->className());
        if (box)
            text += " \"" + box->text() + "\"";
        boxes.push_back({QMessageBox::NoIcon, "", text, false});
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    std::vector<SeenBox> boxes;
    Handler handler;
    std::vector<QPointer<QWidget>> shown; // modal widgets shown whose windows are not yet exposed
};

// The boxes as "error: text", "information: text", "question: text" or "warning: text", for
// comparing in one go.
inline QStringList Texts(const std::vector<SeenBox>& boxes) {
    QStringList texts;
    for (const SeenBox& box : boxes)
        texts << (box.icon == QMessageBox::Warning       ? "warning: "
                  : box.icon == QMessageBox::Critical    ? "error: "
                  : box.icon == QMessageBox::Information ? "information: "
                  : box.icon == QMessageBox::Question    ? "question: "
                  : box.icon == QMessageBox::Warning     ? "warning: "
                                                         : "other: ") +
                     box.text;
    return texts;
}
