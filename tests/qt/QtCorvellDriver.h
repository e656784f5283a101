#pragma once

#include "tests/support/ClosingDuringARun.h"
#include "tests/support/CorvellDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

// Corvell's Qt window driven from a second thread while the window's own thread runs it, as a
// person at the screen would: every look and every key or click is handed to the window's
// thread, which takes them whenever it handles events, during a run and inside modal boxes too.
// Keys and clicks are handed on without waiting, as they may start a run or open a box.
class QtCorvellDriver : public CorvellDriver {
  public:
    static constexpr auto kDeadline = std::chrono::seconds(20); // for any one wait
    static constexpr int kScriptDeadlineMs = 180000;

    explicit QtCorvellDriver(QWidget* window) : form(window) {}

    // Alt+F4 is the window manager's key; in process there is none.
    static bool Offers(const CloseWay& way) { return way.name != "AltF4"; }

    // Starts script on a second thread; Finish, on the window's thread, waits for its end.
    void Start(std::function<void()> script) {
        driver = std::thread([this, script = std::move(script)] {
            script();
            scriptDone = true;
            EndEverything();
        });
    }

    // Handles events until the script has ended, then until its clean-up has closed whatever
    // the script left open. A script that never ends is a hang: the test stops at once.
    void Finish() {
        if (!QTest::qWaitFor([&] { return scriptDone.load(); }, kScriptDeadlineMs)) {
            qCritical("the script did not end");
            std::abort();
        }
        windowThreadBack = true;
        driver.join();
    }

    // Tab goes to the window's focused control whether or not the window is active: on X
    // without a window manager it is not, after a box, until clicked.
    void TabTo(Control control) override {
        OnWindowThread([&] {
            QWidget* target = Find<QWidget>(control);
            for (int i = 0; i < 6 && form->focusWidget() != target; ++i)
                QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
        });
    }

    void Fill(Control box, const std::string& text) override {
        OnWindowThread([&] {
            QLineEdit* edit = Find<QLineEdit>(box);
            edit->clear();
            QTest::keyClicks(edit, QString::fromStdString(text));
        });
    }

    void Click(Control button) override {
        Later([this, button] { QTest::mouseClick(Find<QWidget>(button), Qt::LeftButton); });
    }

    void Press(Key key) override {
        Later([this, key] {
            if (key == Key::Enter)
                QTest::keyClick(form->focusWidget(), Qt::Key_Return);
            else if (key == Key::AltF4)
                qFatal("Alt+F4 is the window manager's, and there is none in process");
            else if (key == Key::AltP)
                QTest::keyClick(form, Qt::Key_P, Qt::AltModifier);
            else if (key == Key::AltC)
                QTest::keyClick(form, Qt::Key_C, Qt::AltModifier);
        });
    }

    // As the close box and Alt+F4 ask the window to close.
    void CloseBox() override {
        Later([this] { form->close(); });
    }

    std::string Caption() override {
        std::string caption;
        OnWindowThread([&] { caption = form->windowTitle().toStdString(); });
        return caption;
    }

    std::string Text(Control box) override {
        std::string text;
        OnWindowThread([&] { text = Find<QLineEdit>(box)->text().toStdString(); });
        return text;
    }

    // The keys go to the dialog's widget with the focus, once the dialog is the active window.
    // After a question it is not, on X without a window manager and offscreen, until the user
    // clicks it: it is then activated as the click would, and a click puts the focus in the
    // name field.
    std::optional<std::vector<std::string>> SaveInTheDialog(int entry,
                                                            const std::string& name) override {
        QPointer<QFileDialog> dialog;
        if (!WaitUntil([&] { return ExposedModal(dialog); }, "the save dialog"))
            return std::nullopt;
        OnWindowThread([&] {
            if (QFileDialog* shown = dialog.data(); shown && QApplication::activeWindow() != shown)
                shown->activateWindow();
        });
        if (!WaitUntil([&] { return Active(dialog); }, "the save dialog to be active"))
            return std::nullopt;
        std::vector<std::string> entries;
        bool typed = false;
        OnWindowThread([&] {
            QFileDialog* shown = dialog.data();
            if (!shown)
                return;
            auto* types = shown->findChild<QComboBox*>("fileTypeCombo");
            auto* field = shown->findChild<QLineEdit*>("fileNameEdit");
            for (int i = 0; i < types->count(); ++i)
                entries.push_back(types->itemText(i).toStdString());
            if (QApplication::focusWidget() != field)
                QTest::mouseClick(field, Qt::LeftButton);
            TabUntil(types, Qt::Key_Tab);
            QTest::keyClick(types, Qt::Key_Home);
            for (int i = 0; i < entry; ++i)
                QTest::keyClick(types, Qt::Key_Down);
            TabUntil(field, Qt::Key_Backtab);
            QTest::keyClicks(field, QString::fromStdString(name));
            typed = QApplication::focusWidget() == field;
        });
        if (!typed)
            return std::nullopt;
        Later([dialog] {
            if (dialog)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        return entries;
    }

    bool SaveDialogShown() override {
        bool shown = false;
        OnWindowThread([&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                shown |= qobject_cast<QFileDialog*>(window) && window->isVisible();
        });
        return shown;
    }

    bool Enabled(Control control) override {
        bool enabled = false;
        OnWindowThread([&] { enabled = Find<QWidget>(control)->isEnabled(); });
        return enabled;
    }

    bool HasFocus(Control control) override {
        bool focused = false;
        OnWindowThread([&] { focused = form->focusWidget() == Find<QWidget>(control); });
        return focused;
    }

    std::string SelectedText(Control box) override {
        std::string selected;
        OnWindowThread([&] { selected = Find<QLineEdit>(box)->selectedText().toStdString(); });
        return selected;
    }

    bool Shown() override {
        bool shown = false;
        OnWindowThread([&] {
            const QWidget* window = form.data();
            shown = window && window->isVisible();
        });
        return shown;
    }

    // A box is pressed once the window system has exposed it: before that its geometry may
    // still be settling, its OK button with no height, where a click hits nothing.
    std::optional<Box> DismissBox() override {
        QPointer<QMessageBox> box;
        if (!WaitUntil([&] { return ExposedModal(box); }, "a message box"))
            return std::nullopt;
        Box seen;
        bool ok = false;
        OnWindowThread([&] {
            QMessageBox* shown = box.data();
            if (!shown)
                return;
            seen = {IconName(shown->icon()), shown->windowTitle().toStdString(),
                    shown->text().toStdString()};
            QAbstractButton* button = shown->button(QMessageBox::Ok);
            ok = button && shown->buttons().size() == 1;
            if (ok)
                QTest::mouseClick(button, Qt::LeftButton);
        });
        if (!ok || !WaitUntil([&] { return Gone(box); }, "the box to go"))
            return std::nullopt;
        return seen;
    }

    // As a user at the keyboard: Alt+Y, Alt+N or Enter, once the box is the active window,
    // which on X it becomes a while after it is exposed (a mnemonic reaches its button only in
    // the active window). A mnemonic presses its button after a short animation.
    std::optional<Box> AnswerQuestion(Answer answer) override {
        QPointer<QMessageBox> box;
        if (!WaitUntil([&] { return ExposedModal(box) && Focused(box); }, "an active question"))
            return std::nullopt;
        Box seen;
        bool question = false;
        OnWindowThread([&] {
            QMessageBox* shown = box.data();
            if (!shown)
                return;
            seen = {IconName(shown->icon()), shown->windowTitle().toStdString(),
                    shown->text().toStdString()};
            question = shown->buttons().size() == 2 && shown->button(QMessageBox::Yes) &&
                       shown->button(QMessageBox::No);
        });
        if (!question)
            return std::nullopt;
        Later([box, answer] {
            if (QMessageBox* shown = box.data(); shown && answer == Answer::Enter)
                QTest::keyClick(shown, Qt::Key_Return);
            else if (shown)
                QTest::keyClick(shown, answer == Answer::Yes ? Qt::Key_Y : Qt::Key_N,
                                Qt::AltModifier);
        });
        if (!WaitUntil([&] { return Gone(box); }, "the question to go"))
            return std::nullopt;
        return seen;
    }

    bool WaitUntil(const std::function<bool()>& done, const std::string& what) override {
        const auto end = std::chrono::steady_clock::now() + kDeadline;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                problems << QString::fromStdString("waited in vain for " + what);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // The problems a behaviour found, and those of the driver itself: waits in vain, boxes
    // left open.
    QStringList Problems(const std::vector<std::string>& found) const {
        QStringList all;
        for (const std::string& problem : found)
            all << QString::fromStdString(problem);
        return all + problems;
    }

  private:
    QStringList problems;

    // Until the window's thread is back from the events it handles (the run, a box), closes
    // every modal widget and then the window, which stops a run.
    void EndEverything() {
        const auto end = std::chrono::steady_clock::now() + kDeadline;
        while (!windowThreadBack) {
            Later([this] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    const auto* box = qobject_cast<QMessageBox*>(modal);
                    problems << QString("left open: %1 \"%2\"")
                                    .arg(modal->metaObject()->className(),
                                         box ? box->text() : modal->windowTitle());
                    modal->close();
                } else if (QWidget* window = form.data(); window && window->isVisible()) {
                    problems << "the window was left open";
                    window->close();
                }
            });
            if (std::chrono::steady_clock::now() > end) {
                qCritical("the window's thread did not come back");
                std::abort();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    template <typename T> T* Find(Control control) const {
        T* found = form->findChild<T*>(NameOf(control));
        if (!found)
            qFatal("no widget %s", NameOf(control));
        return found;
    }

    // Does action on the window's thread and waits until it has been done.
    void OnWindowThread(const std::function<void()>& action) {
        QMetaObject::invokeMethod(&context, action, Qt::BlockingQueuedConnection);
    }

    // Hands action to the window's thread without waiting; dropped if the driver has gone. It
    // runs from a timer of its own: what it starts (a run, a modal box) then handles the
    // events posted meanwhile, which inside the handling of a posted event it may not.
    void Later(std::function<void()> action) {
        QMetaObject::invokeMethod(
            &context,
            [this, action = std::move(action)] { QTimer::singleShot(0, &context, action); },
            Qt::QueuedConnection);
    }

    // Whether the modal widget on top is a T that the window system has exposed; it then.
    template <typename T> bool ExposedModal(QPointer<T>& found) {
        OnWindowThread([&] {
            auto* modal = qobject_cast<T*>(QApplication::activeModalWidget());
            if (modal && modal->isVisible() && modal->windowHandle() &&
                modal->windowHandle()->isExposed())
                found = modal;
        });
        return found;
    }

    bool Active(const QPointer<QFileDialog>& dialog) {
        bool active = false;
        OnWindowThread([&] {
            const QFileDialog* shown = dialog.data();
            active = shown && QApplication::activeWindow() == shown;
        });
        return active;
    }

    // Presses key (Tab or Backtab) in the widget with the focus until target has it.
    static void TabUntil(QWidget* target, Qt::Key key) {
        for (int i = 0; i < 20 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget(), key);
    }

    // Whether keys typed now go to box, as the application's shortcuts see it.
    bool Focused(const QPointer<QMessageBox>& box) {
        bool focused = false;
        OnWindowThread([&] {
            QMessageBox* shown = box.data();
            focused = shown && QApplication::activeWindow() == shown &&
                      QGuiApplication::focusWindow() == shown->windowHandle();
        });
        return focused;
    }

    bool Gone(const QPointer<QMessageBox>& box) {
        bool gone = false;
        OnWindowThread([&] {
            const QMessageBox* shown = box.data();
            gone = !shown || !shown->isVisible();
        });
        return gone;
    }

    static std::string IconName(QMessageBox::Icon icon) {
        return icon == QMessageBox::Critical      ? "error"
               : icon == QMessageBox::Information ? "information"
               : icon == QMessageBox::Question    ? "question"
               : icon == QMessageBox::Warning     ? "warning"
                                                  : "other";
    }

    QPointer<QWidget> form; // Corvell's window
    QObject context;        // of the window's thread: what is handed to it goes with the driver
    std::thread driver;
    std::atomic<bool> scriptDone{false};
    std::atomic<bool> windowThreadBack{false};
};
