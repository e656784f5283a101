#pragma once

#include "ProgramDriver.h"
#include "SaveDialogKeys.h"
#include "tests/support/CorvellDriver.h"

// Corvell.exe driven from outside, by its windows' handles: texts set and read with window
// messages, keys typed to the window in the foreground, clicks posted. The icon of a box is not
// seen from outside.
class OutsideCorvellDriver : public CorvellDriver {
  public:
    // The program's window and its controls, in the order of Control.
    struct Windows {
        DWORD process;
        HWND form;
        HWND controls[6];
    };

    explicit OutsideCorvellDriver(const Windows& windows) : program(windows) {}

    void TabTo(Control control) override {
        for (int keys = 0; keys < 6 && driver::FocusOf(program.form) != Of(control); ++keys) {
            const HWND before = driver::FocusOf(program.form);
            Keys({VK_TAB});
            driver::WaitUntil([&] { return driver::FocusOf(program.form) != before; });
        }
    }

    void Fill(Control box, const std::string& text) override { driver::SetTextOf(Of(box), text); }
    void Click(Control button) override { driver::Click(Of(button)); }

    void Press(Key key) override {
        switch (key) {
        case Key::Enter:
            Keys({VK_RETURN});
            break;
        case Key::AltP:
            Keys({VK_MENU, 'P'});
            break;
        case Key::AltC:
            Keys({VK_MENU, 'C'});
            break;
        case Key::AltF4:
            Keys({VK_MENU, VK_F4});
            break;
        }
    }

    void CloseBox() override { PostMessageW(program.form, WM_SYSCOMMAND, SC_CLOSE, 0); }
    std::string Caption() override { return driver::TextOf(program.form); }
    std::string Text(Control box) override { return driver::TextOf(Of(box)); }

    std::optional<std::vector<std::string>> SaveInTheDialog(int entry,
                                                            const std::string& name) override {
        saveDialog = driver::WaitForWindow(program.process, "#32770");
        if (!saveDialog)
            return std::nullopt;
        return driver::SaveWithKeys(saveDialog, entry, name);
    }

    bool SaveDialogShown() override { return IsWindow(saveDialog) && IsWindowVisible(saveDialog); }
    bool Enabled(Control control) override { return IsWindowEnabled(Of(control)); }
    bool HasFocus(Control control) override { return driver::FocusOf(program.form) == Of(control); }
    std::string SelectedText(Control box) override { return driver::SelectionOf(Of(box)); }
    bool Shown() override { return IsWindow(program.form) && IsWindowVisible(program.form); }

    std::optional<Box> DismissBox() override {
        const HWND box = driver::WaitForBox(program.process);
        const HWND ok = box ? driver::ButtonOf(box, "OK") : nullptr;
        if (!ok)
            return std::nullopt;
        const Box seen{"", driver::TextOf(box), driver::BoxText(box)};
        driver::Click(ok);
        if (!driver::WaitUntil([&] { return !IsWindow(box); }))
            return std::nullopt;
        return seen;
    }

    // As a user at the keyboard: Y, N or Enter, once the box is in the foreground; the box is
    // the one with Yes and No, which may be above the save dialog.
    std::optional<Box> AnswerQuestion(Answer answer) override {
        HWND box = nullptr;
        driver::WaitUntil([&] {
            for (const HWND window : driver::WindowsOf(program.process))
                if (IsWindowVisible(window) && driver::ButtonOf(window, "Yes") &&
                    driver::ButtonOf(window, "No"))
                    box = window;
            return box != nullptr;
        });
        if (!box || !driver::WaitUntil([&] { return GetForegroundWindow() == box; }))
            return std::nullopt;
        const Box seen{"", driver::TextOf(box), driver::BoxText(box)};
        driver::PressKeys({static_cast<WORD>(answer == Answer::Yes  ? 'Y'
                                             : answer == Answer::No ? 'N'
                                                                    : VK_RETURN)});
        if (!driver::WaitUntil([&] { return !IsWindow(box); }))
            return std::nullopt;
        return seen;
    }

    bool WaitUntil(const std::function<bool()>& done, const std::string&) override {
        return driver::WaitUntil(done);
    }

  private:
    // Keys go to the window in the foreground: they are typed once that is the program's
    // window again (after a box, say).
    void Keys(std::initializer_list<WORD> keys) const {
        driver::WaitUntil([&] { return GetForegroundWindow() == program.form; });
        driver::PressKeys(keys);
    }

    HWND Of(Control control) const { return program.controls[static_cast<int>(control)]; }

    Windows program;
    HWND saveDialog = nullptr; // the latest
};
