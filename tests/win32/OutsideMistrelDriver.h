#pragma once

#include "ProgramDriver.h"
#include "tests/support/MistrelDriver.h"
#include "tests/support/ProgramUnderTest.h"

#include <atomic>
#include <chrono>
#include <thread>

// Mistrel.exe driven from outside, by its windows' handles: the open dialog's name box set with
// a window message and its OK clicked, keys typed to the window in the foreground, clicks
// posted; a watch all its life for its window to be made and to appear. Neither the icon of a
// box nor the folder and the other filters of the open dialog are seen from outside.
class OutsideMistrelDriver : public MistrelDriver {
  public:
    Seen Run(const std::vector<std::string>& arguments, const std::vector<Step>& steps) override {
        Seen seen;
        driver::Program program(ProgramUnderTest(MISTREL_EXE), arguments);
        if (!program.Started()) {
            seen.problems.push_back(ProgramUnderTest(MISTREL_EXE) + " did not start");
            return seen;
        }
        std::atomic<bool> watching = true;
        made = false;
        shown = false;
        std::thread watcher([&] {
            while (watching && program.Running()) {
                LookForTheWindow(program.Id());
                Sleep(5);
            }
        });
        for (const Step& step : steps)
            if (!Take(program.Id(), step, seen))
                break;
        // Whatever comes after the steps is one too many.
        while (program.Running())
            if (const HWND box = driver::WaitForBox(program.Id(), std::chrono::milliseconds(500))) {
                seen.boxes.push_back({"", driver::TextOf(box), driver::BoxText(box)});
                driver::PressOk(box);
                driver::WaitUntil([&] { return !IsWindow(box); });
            }
        seen.status = static_cast<int>(program.Ended());
        watching = false;
        watcher.join();
        seen.windowMade = made;
        seen.windowShown = shown;
        return seen;
    }

  private:
    std::atomic<bool> made = false;  // whether the window was ever seen
    std::atomic<bool> shown = false; // and on the screen

    // Mistrel's window, by its caption, which shows the sort's progress after its own.
    static bool IsMistrelsWindow(HWND window) {
        return driver::TextOf(window).starts_with("Results Mistrel");
    }

    void LookForTheWindow(DWORD process) {
        for (HWND window : driver::WindowsOf(process))
            if (IsMistrelsWindow(window)) {
                made = true;
                shown = shown || IsWindowVisible(window);
            }
    }

    // Clicks the Close button of Mistrel's window once its caption has shown the sort's progress
    // moving on twice; false when it did not in time.
    bool CloseWhenMovedOn(DWORD process, Seen& seen) {
        ProgressWatch progress;
        HWND form = nullptr;
        if (!driver::WaitUntil([&] {
                for (HWND window : driver::WindowsOf(process))
                    if (IsWindowVisible(window) && IsMistrelsWindow(window))
                        form = window;
                return form && progress.Look(driver::TextOf(form));
            })) {
            seen.problems.push_back("the window did not show the sort's progress moving on twice");
            return false;
        }
        shown = true;
        seen.captions = progress.captions;
        driver::Click(GetWindow(form, GW_CHILD)); // its one button, Close
        return true;
    }

    // Takes step on the next modal window; false when none came. The window is looked for
    // while each one is up, as it may come and go between two looks of the watch.
    bool Take(DWORD process, const Step& step, Seen& seen) {
        if (step.act == Act::CloseWindow)
            return CloseWhenMovedOn(process, seen);
        const HWND window = driver::WaitForBox(process);
        if (!window) {
            seen.problems.push_back("no modal window came for a step");
            return false;
        }
        LookForTheWindow(process);
        const bool forTheDialog = step.act == Act::Pick || step.act == Act::Cancel;
        if (const HWND name = driver::NameBox(window)) {
            if (!forTheDialog)
                seen.problems.push_back("the open dialog came where a box was expected");
            seen.dialogs.push_back(
                {driver::TextOf(window), std::nullopt, std::nullopt, driver::FilterOf(window)});
            if (step.act == Act::Pick) {
                driver::SetTextOf(name, Utf8(step.file));
                driver::Click(GetDlgItem(window, IDOK));
            } else {
                Keys(window, VK_ESCAPE);
            }
        } else {
            if (forTheDialog)
                seen.problems.push_back("a box came where the open dialog was expected");
            seen.boxes.push_back({"", driver::TextOf(window), driver::BoxText(window)});
            if (step.act == Act::Esc || step.act == Act::Enter)
                Keys(window, step.act == Act::Esc ? VK_ESCAPE : VK_RETURN);
            else
                driver::PressOk(window);
        }
        if (!driver::WaitUntil([&] { return !IsWindow(window); }))
            seen.problems.push_back("a modal window did not close");
        return true;
    }

    static void Keys(HWND window, WORD key) {
        SetForegroundWindow(window);
        driver::WaitUntil([&] { return GetForegroundWindow() == window; });
        driver::PressKeys({key});
    }

    static std::string Utf8(const std::filesystem::path& path) {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    }
};
