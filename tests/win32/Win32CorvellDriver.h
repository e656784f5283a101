/*
 * Carries out the abstract CorvellDriver steps on real window handles, so a test can act on the
 * form without knowing about Win32. A Control is turned into a handle through Form1, and input
 * then goes through the shared WindowDriver, whose waits record a test failure when they time out.
 * Input is handled asynchronously by the program's thread, so most steps that send keys wait for a
 * visible effect before the next one. The save dialog's handle is remembered, so SaveInTheDialog
 * has to come before SaveDialogShown can give true.
 */
#pragma once

#include "Corvell/Form.h"
#include "Platform/Win32/Native.h"
#include "ProgramDriver.h"
#include "SaveDialogKeys.h"
#include "WindowDriver.h"
#include "tests/support/CorvellDriver.h"

#include <windows.h>

// Corvell's Win32 window in process, driven from the WindowDriver's thread while the program's
// entry function runs it: keys and characters as the keyboard sends them, clicks posted.
class Win32CorvellDriver : public CorvellDriver {
  public:
    Win32CorvellDriver(WindowDriver& driver, HWND window) : person(driver), form(window) {}

    // Moves the focus to control with Tab, as a user would.
    static void TabTo(WindowDriver& driver, HWND control) {
        for (int i = 0; i < 5 && driver.Focus() != control; ++i) {
            // Taken before the key goes out, so the wait can tell that this Tab was handled;
            // without it the loop could press again too early and overshoot control.
            const HWND before = driver.Focus();
            driver.Key(VK_TAB);
            driver.WaitUntil([&] { return driver.Focus() != before; }, "the focus to move");
        }
        EXPECT_EQ(driver.Focus(), control);
    }

    // Empties the box, tabs to it and types text.
    static void TypeInto(WindowDriver& driver, HWND box, const std::string& text) {
        // Typing inserts into what is there, so old text would keep the final comparison from ever
        // matching.
        WindowDriver::SetText(box, "");
        TabTo(driver, box);
        driver.Type(text);
        driver.WaitUntil([&] { return WindowDriver::Text(box) == text; }, "the typed text");
    }

    void TabTo(Control control) override { TabTo(person, Of(control)); }
    void Fill(Control box, const std::string& text) override { TypeInto(person, Of(box), text); }
    void Click(Control button) override { person.Click(Of(button)); }

    void Press(Key key) override {
        switch (key) {
        case Key::Enter:
            person.Key(VK_RETURN);
            break;
        case Key::AltP:
            person.Key('P', {VK_MENU});
            break;
        case Key::AltC:
            person.Key('C', {VK_MENU});
            break;
        case Key::AltF4:
            person.Key(VK_F4, {VK_MENU});
            break;
        }
    }

    // Posted rather than sent, so this thread is not held up if closing brings up a modal question
    // that it must answer itself.
    void CloseBox() override { PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0); }
    std::string Caption() override { return WindowDriver::Text(form); }
    std::string Text(Control box) override { return WindowDriver::Text(Of(box)); }

    std::optional<std::vector<std::string>> SaveInTheDialog(int entry,
                                                            const std::string& name) override {
        saveDialog = person.WaitForWindow(L"#32770");
        if (!saveDialog)
            return std::nullopt;
        return driver::SaveWithKeys(saveDialog, entry, name);
    }

    // False before any save dialog has come, as IsWindow rejects the null handle.
    bool SaveDialogShown() override { return IsWindow(saveDialog) && IsWindowVisible(saveDialog); }
    bool Enabled(Control control) override { return IsWindowEnabled(Of(control)); }
    bool HasFocus(Control control) override { return person.Focus() == Of(control); }
    std::string SelectedText(Control box) override { return driver::SelectionOf(Of(box)); }
    bool Shown() override { return IsWindowVisible(form); }

    std::optional<Box> DismissBox() override {
        const SeenBox box = person.WaitForBox();
        // A box with other buttons is left open and reported as none.
        if (!box.window || box.buttons != std::vector<std::string>{"OK"})
            return std::nullopt;
        person.PressOk(box);
        return Box{box.icon, box.title, box.text};
    }

    // As a user at the keyboard: Y, N or Enter, once the box is in the foreground.
    std::optional<Box> AnswerQuestion(Answer answer) override {
        const SeenBox box = person.WaitForBox();
        // Button texts keep the ampersand of their access key. The foreground check matters
        // because SendInput's keys go to whichever window is active.
        if (!box.window || box.buttons != std::vector<std::string>{"&Yes", "&No"} ||
            !person.WaitUntil([&] { return GetForegroundWindow() == box.window; },
                              "the question to be active"))
            return std::nullopt;
        person.Key(answer == Answer::Yes ? 'Y' : answer == Answer::No ? 'N' : VK_RETURN);
        if (!person.WaitUntil([&] { return !IsWindowVisible(box.window); }, "the question to go"))
            return std::nullopt;
        // The texts were copied while the box was open, so they outlast it.
        return Box{box.icon, box.title, box.text};
    }

    bool WaitUntil(const std::function<bool()>& done, const std::string& what) override {
        return person.WaitUntil(done, what.c_str());
    }

  private:
    // The enumerator's value is the index, so the table must keep the order of Control: value 0
    // gives Edit3, value 3 ProcessButton. Form1 must exist by then.
    static HWND Of(Control control) {
        const TControl* const controls[] = {Form1->Edit3,        Form1->Edit1,
                                            Form1->Edit2,        Form1->ProcessButton,
                                            Form1->SpeedButton3, Form1->BitBtn2};
        return Win32Window(*controls[static_cast<int>(control)]);
    }

    WindowDriver& person; // the keys, the clicks and the waits
    HWND form;
    HWND saveDialog = nullptr; // the latest
};
