#pragma once

#include "FileDialogs.h"
#include "Mistrel/Form.h"
#include "Mistrel/Program.h"
#include "Platform/ParamStr.h"
#include "Platform/Win32/Native.h"
#include "WindowDriver.h"
#include "tests/support/GuiCases.h"
#include "tests/support/MistrelDriver.h"

#include <commdlg.h>

// Mistrel's entry function run in process on the Win32 backend, its modal windows taken from a
// second thread as a person at the screen would: the open dialog's name field typed into, a
// box's OK pressed or a key pressed in it. Whatever is left open after the steps is closed.
class Win32MistrelDriver : public MistrelDriver {
  public:
    Seen Run(const std::vector<std::string>& arguments, const std::vector<Step>& steps) override {
        std::vector<std::string> params = {program};
        params.insert(params.end(), arguments.begin(), arguments.end());
        SetParams(params);
        const std::filesystem::path start = std::filesystem::current_path();
        Form1 = nullptr;
        Seen seen;
        driver.Watch(L"TForm1");
        seen.status = driver.Run(MistrelMain, [&](WindowDriver&) {
            for (const Step& step : steps)
                if (!Take(step, seen))
                    return;
        });
        seen.windowMade = Form1 != nullptr;
        seen.windowShown = driver.WatchedWasVisible() || (Form1 && Form1->Visible());
        seen.workingFolder = std::filesystem::current_path();
        std::filesystem::current_path(start);
        return seen;
    }

  private:
    // Takes step on the next modal window, or on Mistrel's window during the sort; false when
    // none came.
    bool Take(const Step& step, Seen& seen) {
        if (step.act == Act::CloseWindow)
            return CloseWhenMovedOn(seen);
        const HWND window = driver.WaitForWindow(L"#32770");
        if (!window) {
            seen.problems.push_back("no modal window came for a step");
            return false;
        }
        const bool forTheDialog = step.act == Act::Pick || step.act == Act::Cancel;
        if (NameField(window)) {
            if (!forTheDialog)
                seen.problems.push_back("the open dialog came where a box was expected");
            Pick(window, step.act == Act::Pick ? step.file : std::filesystem::path(), seen);
            return true;
        }
        const SeenBox box = driver.WaitForBox();
        if (box.buttons != std::vector<std::string>{"OK"})
            seen.problems.push_back("a box with other buttons than OK: " + box.text);
        if (forTheDialog)
            seen.problems.push_back("a box came where the open dialog was expected: " + box.text);
        seen.boxes.push_back({box.icon, box.title, box.text});
        if (step.act == Act::Esc || step.act == Act::Enter) {
            driver.Activate(window);
            driver.Key(step.act == Act::Esc ? VK_ESCAPE : VK_RETURN);
            driver.WaitUntil([&] { return !IsWindow(window); }, "the box to go");
        } else {
            driver.PressOk(box);
        }
        return true;
    }

    // Clicks the Close button of Mistrel's window once its caption has shown the sort's progress
    // moving on twice; false when it did not in time.
    bool CloseWhenMovedOn(Seen& seen) {
        ProgressWatch progress;
        HWND window = nullptr;
        if (!driver.WaitUntil(
                [&] {
                    window = ShownForm();
                    return window && progress.Look(WindowDriver::Text(window));
                },
                "the window to show the sort's progress moving on twice")) {
            seen.problems.push_back("the window did not show the sort's progress moving on twice");
            return false;
        }
        seen.captions = progress.captions;
        driver.Click(GetWindow(window, GW_CHILD)); // its one button, Close
        return true;
    }

    // Mistrel's window of this process, if it is on the screen.
    static HWND ShownForm() {
        HWND found = nullptr;
        EnumWindows(
            [](HWND window, LPARAM data) CALLBACK -> BOOL {
                DWORD process = 0;
                GetWindowThreadProcessId(window, &process);
                if (process != GetCurrentProcessId() || !IsWindowVisible(window) ||
                    WindowDriver::ClassOf(window) != "TForm1")
                    return TRUE;
                *reinterpret_cast<HWND*>(data) = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    // The user types the full path of file into the dialog's name field and presses Enter, or,
    // for an empty path, presses Esc; either closes the dialog.
    void Pick(HWND dialog, const std::filesystem::path& file, Seen& seen) {
        seen.dialogs.push_back(Read(dialog));
        driver.Activate(dialog);
        if (!IsChild(NameField(dialog), driver.Focus()))
            seen.problems.push_back("the focus is not in the open dialog's name field");
        if (!file.empty())
            driver.Type(Narrow(file.wstring()));
        driver.Key(file.empty() ? VK_ESCAPE : VK_RETURN);
        driver.WaitUntil([&] { return !IsWindow(dialog); }, "the open dialog to close");
    }

    static Dialog Read(HWND dialog) {
        wchar_t folder[32768] = L"";
        SendMessageW(dialog, CDM_GETFOLDERPATH, std::size(folder),
                     reinterpret_cast<LPARAM>(folder));
        const std::vector<std::string> filters = FilterEntries(FilterList(dialog));
        const auto selected = SendMessageW(FilterList(dialog), CB_GETCURSEL, 0, 0);
        return {WindowDriver::Text(dialog), std::filesystem::path(folder), filters,
                selected >= 0 && static_cast<std::size_t>(selected) < filters.size()
                    ? filters[static_cast<std::size_t>(selected)]
                    : std::string()};
    }

    const std::string program = ParamStr(0);
    WindowDriver driver;
};
