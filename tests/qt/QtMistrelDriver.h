#pragma once

#include "Mistrel/Form.h"
#include "Mistrel/Program.h"
#include "ModalWatcher.h"
#include "Platform/ParamStr.h"
#include "tests/support/GuiCases.h"
#include "tests/support/MistrelDriver.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// Mistrel's entry function run in process on the Qt backend, each modal window taken as a
// person at the screen would, when the window system has exposed it: the open dialog's name box
// typed into once it has the keys, a box's OK clicked or a key pressed in it.
class QtMistrelDriver : public MistrelDriver {
  public:
    static constexpr int kDeadlineMs = 5000; // for the focus, and a dialog to close

    Seen Run(const std::vector<std::string>& arguments, const std::vector<Step>& steps) override {
        std::vector<std::string> params = {program};
        params.insert(params.end(), arguments.begin(), arguments.end());
        SetParams(params);
        const std::filesystem::path start = std::filesystem::current_path();
        Form1 = nullptr;
        Seen seen;
        std::size_t next = 0;
        // The window is looked at whenever the sort handles events.
        ProgressWatch progress;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            QWidget* window = MistrelsWindow();
            seen.windowShown = seen.windowShown || window;
            if (window && next < steps.size() && steps[next].act == Act::CloseWindow &&
                CloseWhenMovedOn(*window, progress)) {
                seen.captions = progress.captions;
                ++next;
            }
        });
        look.start(5);
        const std::vector<SeenBox> boxes =
            watcher.Run([&] { seen.status = MistrelMain(); },
                        [&](QWidget* modal) {
                            if (next < steps.size())
                                Take(modal, steps[next++], seen);
                            else
                                Unexpected(modal, "a modal window more than the steps", seen);
                        });
        for (const SeenBox& box : boxes) {
            seen.boxes.push_back(
                {IconName(box.icon), box.title.toStdString(), box.text.toStdString()});
            seen.windowShown = seen.windowShown || box.windowsVisible;
        }
        if (next < steps.size())
            seen.problems.push_back(std::to_string(steps.size() - next) + " steps not taken");
        seen.windowMade = Form1 != nullptr;
        seen.windowShown = seen.windowShown || (Form1 && Form1->Visible());
        seen.workingFolder = std::filesystem::current_path();
        std::filesystem::current_path(start);
        return seen;
    }

  private:
    // Mistrel's window on the screen, found also while it is being made (Form1 is set only
    // afterwards), among those of the runs before; none when none is shown.
    static QWidget* MistrelsWindow() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->findChild<QPushButton*>("BitBtn1"))
                return window;
        return nullptr;
    }

    // Clicks the Close button of the window once its caption has shown the progress moving on
    // twice; true then.
    static bool CloseWhenMovedOn(QWidget& window, ProgressWatch& progress) {
        if (!progress.Look(window.windowTitle().toStdString()))
            return false;
        QTest::mouseClick(window.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
        return true;
    }

    void Take(QWidget* modal, const Step& step, Seen& seen) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        const bool forTheDialog = step.act == Act::Pick || step.act == Act::Cancel;
        if (step.act == Act::CloseWindow)
            return Unexpected(modal, "a modal window before the window's progress", seen);
        if (dialog && forTheDialog)
            return Pick(dialog, step.act == Act::Pick ? step.file : std::filesystem::path(), seen);
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box || forTheDialog)
            return Unexpected(modal, "a modal window other than the step expected", seen);
        if (step.act == Act::ClickOk)
            return watcher.PressOk(box);
        if (box->buttons().size() != 1 || !box->button(QMessageBox::Ok))
            return watcher.PressOk(box); // fails on it, and closes it
        watcher.Record(box);
        QPointer<QMessageBox> pressed = box;
        QTest::keyClick(box, step.act == Act::Esc ? Qt::Key_Escape : Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return Closed(pressed.data()); }, kDeadlineMs)) {
            seen.problems.push_back("a key did not close the box");
            pressed->reject();
        }
    }

    void Unexpected(QWidget* modal, const std::string& what, Seen& seen) {
        seen.problems.push_back(what + ": " + modal->windowTitle().toStdString());
        if (auto* dialog = qobject_cast<QFileDialog*>(modal))
            dialog->reject();
        else
            watcher.PressOk(modal);
    }

    // The user types the full path of file into the dialog's name box and presses Enter, or,
    // for an empty path, presses Esc; either closes the dialog. Keys reach the name box once it
    // has the focus, which on X comes a while after the dialog is shown; typed before, they
    // would reach the box, but the dialog would take the names typed on the way for picks.
    void Pick(QFileDialog* dialog, const std::filesystem::path& file, Seen& seen) {
        seen.dialogs.push_back(Read(dialog));
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!QTest::qWaitFor([&] { return HasFocus(name); }, kDeadlineMs)) {
            seen.problems.push_back("the open dialog's name box did not get the focus");
            dialog->reject();
            return;
        }
        if (!file.empty())
            Type(name, QString::fromStdString(Utf8(file)));
        QTest::keyClick(name, file.empty() ? Qt::Key_Escape : Qt::Key_Return);
        QPointer<QFileDialog> open = dialog;
        if (!QTest::qWaitFor([&] { return Closed(open.data()); }, kDeadlineMs)) {
            seen.problems.push_back("the open dialog did not close");
            open->reject();
        }
    }

    static Dialog Read(QFileDialog* dialog) {
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        std::vector<std::string> filters;
        filters.reserve(static_cast<std::size_t>(types->count()));
        for (int i = 0; i < types->count(); ++i)
            filters.push_back(types->itemText(i).toStdString());
        return {dialog->windowTitle().toStdString(),
                dialog->directory().absolutePath().toStdString(), filters,
                types->currentText().toStdString()};
    }

    // Types text into box key by key; keys beyond ASCII as a keyboard layout gives them, by
    // their text alone.
    static void Type(QWidget* box, const QString& text) {
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(box, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // Whether keys typed now go to box.
    static bool HasFocus(QWidget* box) {
        return QApplication::focusWidget() == box &&
               QGuiApplication::focusWindow() == box->window()->windowHandle();
    }

    static bool Closed(const QWidget* dialog) { return !dialog || !dialog->isVisible(); }

    static std::string IconName(QMessageBox::Icon icon) {
        return icon == QMessageBox::Warning       ? "warning"
               : icon == QMessageBox::Critical    ? "error"
               : icon == QMessageBox::Information ? "information"
               : icon == QMessageBox::Question    ? "question"
                                                  : "other";
    }

    const std::string program = ParamStr(0);
    ModalWatcher watcher;
};
