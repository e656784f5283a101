#pragma once

// Drives a program's windows from a second thread while the program runs on the main thread,
// as a person at the screen would: waits for windows and boxes, reads their texts, presses
// keys (SendInput) and buttons, and dismisses what comes up.

#include "Files/Wide.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// What a user saw in one message box.
struct SeenBox {
    HWND window = nullptr;
    std::string title;
    std::string text;
    std::string icon; // "error", "information", "question", "warning" or "other"
    std::vector<std::string> buttons;
};

class WindowDriver {
  public:
    using Script = std::function<void(WindowDriver& driver)>;

    // Runs program on this thread and script on a second one, then ends whatever the script
    // left open; returns the program's result.
    int Run(const std::function<int()>& program, const Script& script) {
        programThread = GetCurrentThreadId();
        finished = false;
        std::thread driver([&] {
            script(*this);
            EndEverything();
        });
        const int result = program();
        finished = true;
        driver.join();
        return result;
    }

    // Calls done every few milliseconds until it gives true; fails after 25 seconds, which a
    // machine with every core busy may take to bring a key through Wine to a window.
    bool WaitUntil(const std::function<bool()>& done, const char* what) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(25);
        while (!done()) {
            WatchForms();
            if (std::chrono::steady_clock::now() > end) {
                ADD_FAILURE() << "waited in vain for " << what;
                return false;
            }
            Sleep(5);
        }
        WatchForms();
        return true;
    }

    // The visible top-level window of the program with that window class, once there is one.
    HWND WaitForWindow(const wchar_t* windowClass) {
        HWND found = nullptr;
        WaitUntil([&] { return (found = VisibleWindow(windowClass)) != nullptr; }, "a window");
        return found;
    }

    // The next message box, read but left open.
    SeenBox WaitForBox() {
        HWND box = nullptr;
        WaitUntil([&] { return (box = VisibleWindow(L"#32770", true)) != nullptr; },
                  "a message box");
        return box ? Read(box) : SeenBox{};
    }

    // Presses the box's OK button and waits until the box has gone.
    void PressOk(const SeenBox& box) { PressButton(box.window, IDOK); }

    // The next message box, read and dismissed with OK.
    SeenBox DismissBox() {
        SeenBox box = WaitForBox();
        if (box.window)
            PressOk(box);
        return box;
    }

    // Clicks a button of a dialog or box and waits until the dialog has gone.
    void PressButton(HWND dialog, int id) {
        PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
        WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, "a box to go");
    }

    // Clicks a control of the program's window; posted, as the click may open a modal box.
    void Click(HWND control) { PostMessageW(control, BM_CLICK, 0, 0); }

    // Clicks the left mouse button at a point of the screen, as the mouse would.
    void ClickAt(POINT point) {
        INPUT move{};
        move.type = INPUT_MOUSE;
        move.mi.dx = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        move.mi.dy = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        INPUT down = move;
        down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
        INPUT up = move;
        up.mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
        // The press goes only once the pointer is there: under Wine a move sent with the press
        // may reach the X server after it, and the click then lands where the pointer was.
        std::vector<INPUT> moving = {move};
        Send(moving);
        WaitUntil(
            [&] {
                POINT at{};
                return GetCursorPos(&at) && std::abs(at.x - point.x) <= 1 &&
                       std::abs(at.y - point.y) <= 1;
            },
            "the pointer to arrive");
        std::vector<INPUT> clicking = {down, up};
        Send(clicking);
    }

    // Presses a key, with the modifiers held down, as the keyboard would.
    void Key(WORD key, std::vector<WORD> modifiers = {}) {
        std::vector<INPUT> inputs;
        for (WORD modifier : modifiers)
            inputs.push_back(KeyInput(modifier, 0));
        inputs.push_back(KeyInput(key, 0));
        inputs.push_back(KeyInput(key, KEYEVENTF_KEYUP));
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
            inputs.push_back(KeyInput(*it, KEYEVENTF_KEYUP));
        Send(inputs);
    }

    // Types text as characters.
    void Type(const std::string& text) {
        std::vector<INPUT> inputs;
        for (wchar_t c : Wide(text)) {
            inputs.push_back(CharInput(c, KEYEVENTF_UNICODE));
            inputs.push_back(CharInput(c, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
        }
        Send(inputs);
    }

    // The control of the program that has the keyboard focus.
    HWND Focus() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(programThread, &info);
        return info.hwndFocus;
    }

    // Waits until the focus is on control.
    bool WaitForFocus(HWND control) {
        if (WaitUntil([&] { return Focus() == control; }, "the focus to move"))
            return true;
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(programThread, &info);
        ADD_FAILURE() << "the focus is on a " << ClassOf(info.hwndFocus) << " \""
                      << Text(info.hwndFocus) << "\", the active window a "
                      << ClassOf(info.hwndActive) << " \"" << Text(info.hwndActive) << "\"";
        return false;
    }

    static std::string Text(HWND window) {
        wchar_t text[4096] = L"";
        SendMessageW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
        return Narrow(text);
    }

    static void SetText(HWND window, const std::string& text) {
        SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
    }

    static std::string ClassOf(HWND window) {
        wchar_t name[256] = L"";
        GetClassNameW(window, name, 256);
        return Narrow(name);
    }

    // Looks out for windows of that class whenever the driver waits.
    void Watch(const std::wstring& windowClass) { formClass = windowClass; }
    // Whether a window of that class was visible at any of those times.
    bool WatchedWasVisible() const { return formSeen; }

    // Brings the window to the front, so that keys reach it, and waits until one of its
    // controls has the focus.
    void Activate(HWND window) {
        SetForegroundWindow(window);
        WaitUntil([&] { return GetForegroundWindow() == window && IsChild(window, Focus()); },
                  "the window to be active");
    }

  private:
    struct Search {
        const wchar_t* windowClass;
        bool messageBox;
        HWND found;
    };

    // A visible top-level window of the program's thread; a message box has the static text
    // control 0xFFFF.
    HWND VisibleWindow(const wchar_t* windowClass, bool messageBox = false) const {
        Search search{windowClass, messageBox, nullptr};
        EnumThreadWindows(
            programThread,
            [](HWND window, LPARAM data) CALLBACK -> BOOL {
                auto& wanted = *reinterpret_cast<Search*>(data);
                wchar_t name[256] = L"";
                GetClassNameW(window, name, 256);
                if (!IsWindowVisible(window) || wcscmp(name, wanted.windowClass) != 0 ||
                    (wanted.messageBox && !GetDlgItem(window, 0xFFFF)))
                    return TRUE;
                wanted.found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    void WatchForms() {
        if (!formClass.empty() && VisibleWindow(formClass.c_str()))
            formSeen = true;
    }

    static SeenBox Read(HWND box) {
        SeenBox seen{box, Text(box), Text(GetDlgItem(box, 0xFFFF)), "other", {}};
        const HICON warning = LoadIconW(nullptr, IDI_WARNING);
        const HICON error = LoadIconW(nullptr, IDI_ERROR);
        const HICON information = LoadIconW(nullptr, IDI_INFORMATION);
        const HICON question = LoadIconW(nullptr, IDI_QUESTION);
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
                const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
                seen.icon = icon == warning       ? "warning"
                            : icon == error       ? "error"
                            : icon == information ? "information"
                            : icon == question    ? "question"
                                                  : "other";
            } else if (ClassOf(child) == "Button" && IsWindowVisible(child)) {
                seen.buttons.push_back(Text(child));
            }
        }
        return seen;
    }

    // Dismisses every box and closes every window the program still shows, until it returns.
    void EndEverything() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!finished) {
            EnumThreadWindows(
                programThread,
                [](HWND window, LPARAM) CALLBACK -> BOOL {
                    if (IsWindowVisible(window))
                        PostMessageW(window, WM_CLOSE, 0, 0);
                    return TRUE;
                },
                0);
            if (std::chrono::steady_clock::now() > end) {
                ADD_FAILURE() << "the program did not end";
                std::abort();
            }
            Sleep(20);
        }
    }

    static INPUT KeyInput(WORD key, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = flags;
        return input;
    }

    static INPUT CharInput(wchar_t c, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = c;
        input.ki.dwFlags = flags;
        return input;
    }

    static void Send(std::vector<INPUT>& inputs) {
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    }

    DWORD programThread = 0;
    std::atomic<bool> finished{false};
    std::wstring formClass;
    std::atomic<bool> formSeen{false};
};
