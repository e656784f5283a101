#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Corvell's window as the behaviours that every target checks alike see it: what a person at
// the screen does to it and sees of it. Each target has a driver of its own: the Qt and the
// Win32 backends in process, and the built program driven from outside. Actions only start
// what they do (a click may open a modal box, or start a run that goes on meanwhile); the
// driver's WaitUntil waits for what follows.
class CorvellDriver {
  public:
    // The window's controls, by their names in the layout.
    enum class Control { Edit3, Edit1, Edit2, ProcessButton, SpeedButton3, BitBtn2 };
    enum class Key { Enter, AltP, AltC, AltF4 };
    // How the user answers a question box of Yes and No from the keyboard: each button by its
    // key, or Enter for the default one.
    enum class Answer { Yes, No, Enter };

    // What a message box showed: its icon ("error", "information", "question", "warning", or empty
    // where the driver cannot see it), its title and its text.
    struct Box {
        std::string icon;
        std::string title;
        std::string text;
    };

    virtual ~CorvellDriver() = default;

    // Moves the focus to control with Tab, as the user would.
    virtual void TabTo(Control control) = 0;
    // Gives the box the text, as the user types it.
    virtual void Fill(Control box, const std::string& text) = 0;
    virtual void Click(Control button) = 0;
    virtual void Press(Key key) = 0;
    // The window's close box: the window system is asked to close the window.
    virtual void CloseBox() = 0;

    virtual std::string Caption() = 0;
    virtual std::string Text(Control box) = 0;
    virtual bool Enabled(Control control) = 0;
    // Whether control is the one of the window with the keyboard focus.
    virtual bool HasFocus(Control control) = 0;
    // The selected part of the text of box.
    virtual std::string SelectedText(Control box) = 0;
    // Whether the window is on the screen.
    virtual bool Shown() = 0;
    // The next message box, once it is up, read and dismissed with its one button OK; none if
    // none came in time, or it had other buttons.
    virtual std::optional<Box> DismissBox() = 0;
    // The next question box, once it is up and has the keyboard, read and answered; none if
    // none came in time, it had other buttons than Yes and No, or the answer did not close it.
    virtual std::optional<Box> AnswerQuestion(Answer answer) = 0;

    // The save dialog, once it is up and has the keyboard: chooses its filter entry of that
    // index (from 0) with the keyboard in the list of types, goes back to the name field with
    // the keyboard (which selects its text), types name over it and presses Enter. The entries
    // that the dialog listed; none if no dialog came in time or a key did not take.
    virtual std::optional<std::vector<std::string>> SaveInTheDialog(int entry,
                                                                    const std::string& name) = 0;
    // Whether the save dialog is on the screen.
    virtual bool SaveDialogShown() = 0;

    // Calls done every few milliseconds until it gives true; false after the driver's deadline.
    virtual bool WaitUntil(const std::function<bool()>& done, const std::string& what) = 0;
};

// A control's name in the layout.
inline const char* NameOf(CorvellDriver::Control control) {
    static const char* const names[] = {"Edit3",         "Edit1",        "Edit2",
                                        "ProcessButton", "SpeedButton3", "BitBtn2"};
    return names[static_cast<int>(control)];
}

// The control of that name in the layout.
inline CorvellDriver::Control ControlNamed(std::string_view name) {
    for (int i = 0; i < 6; ++i)
        if (const auto control = static_cast<CorvellDriver::Control>(i); name == NameOf(control))
            return control;
    throw std::invalid_argument(std::string(name) + ": no control of Corvell's window");
}
