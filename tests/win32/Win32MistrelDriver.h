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
    // Takes step on the next modal window; false when none came.
    bool Take(const Step& step, Seen& seen) {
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
