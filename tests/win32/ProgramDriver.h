#pragma once

// Drives a Windows program from outside, as a person at the screen would: starts it, finds its
// windows and boxes, reads their texts, presses keys and buttons, and waits for it to end.

#include "Files/Wide.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>
#include <windows.h>

namespace driver {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kPatience = 10s; // for any window or ending to come

// Calls done every few milliseconds until it gives true or the patience runs out.
inline bool WaitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds patience = kPatience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        Sleep(10);
    }
}

// The text of a window of another process (GetWindowText does not reach other processes'
// edit boxes).
inline std::string TextOf(HWND window) {
    std::wstring text(32768, L'\0'); // a box's list of problems runs long
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 2000, &ignored);
    text.resize(wcslen(text.c_str()));
    return Narrow(text);
}

inline void SetTextOf(HWND window, const std::string& text) {
    const std::wstring wide = Wide(text);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()),
                        SMTO_ABORTIFHUNG, 2000, &ignored);
}

// The selected part of an edit box's text, of this process or another.
inline std::string SelectionOf(HWND edit) {
    DWORD_PTR range = 0;
    SendMessageTimeoutW(edit, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 2000, &range);
    const std::wstring text = Wide(TextOf(edit));
    const std::size_t start = LOWORD(range);
    const std::size_t end = HIWORD(range);
    return start < end && end <= text.size() ? Narrow(text.substr(start, end - start)) : "";
}

inline std::string ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return Narrow(name);
}

// The top-level windows of a process, visible or not.
inline std::vector<HWND> WindowsOf(DWORD process) {
    struct Search {
        DWORD process;
        std::vector<HWND> found;
    } search{process, {}};
    EnumWindows(
        [](HWND window, LPARAM data) CALLBACK -> BOOL {
            auto& wanted = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == wanted.process)
                wanted.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline std::vector<HWND> ChildrenOf(HWND parent) {
    std::vector<HWND> found;
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM data) CALLBACK -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// A visible top-level window of the process whose class is windowClass ("#32770" for message
// boxes and common dialogs, any other class when empty), once one is there.
inline HWND WaitForWindow(DWORD process, const std::string& windowClass,
                          std::chrono::milliseconds patience = kPatience) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND window : WindowsOf(process)) {
                const bool dialog = ClassOf(window) == "#32770";
                if (IsWindowVisible(window) &&
                    (windowClass.empty() ? !dialog : ClassOf(window) == windowClass)) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        patience);
    return found;
}

inline HWND WaitForBox(DWORD process, std::chrono::milliseconds patience = kPatience) {
    return WaitForWindow(process, "#32770", patience);
}

// The text of a message box: its static control 0xFFFF.
inline std::string BoxText(HWND box) {
    return TextOf(GetDlgItem(box, 0xFFFF));
}

// A caption without its mnemonic marks: "&Yes" is "Yes".
inline std::string Unmarked(std::string caption) {
    std::erase(caption, '&');
    return caption;
}

// The button of a dialog with the caption shown (mnemonic marks aside).
inline HWND ButtonOf(HWND dialog, const std::string& caption) {
    for (HWND child : ChildrenOf(dialog))
        if (ClassOf(child) == "Button" && Unmarked(TextOf(child)) == caption)
            return child;
    return nullptr;
}

// Presses a button by a click posted to it; posted, so that a modal box it opens does not
// hold the caller.
inline void Click(HWND button) {
    PostMessageW(button, BM_CLICK, 0, 0);
}

// Dismisses a message box with its one button, OK.
inline void PressOk(HWND box) {
    Click(ButtonOf(box, "OK"));
}

// Keys typed on the keyboard, to the window in the foreground: each key of the list down in
// order, then up in reverse order (so {VK_MENU, 'P'} is Alt+P).
inline void PressKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = keys.end(); key != keys.begin();) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *--key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The window of a thread that has the keyboard focus.
inline HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

// The file-name box of a common file dialog, open or save.
inline HWND NameBox(HWND dialog) {
    HWND box = GetDlgItem(dialog, 0x47C); // ComboBoxEx32 > ComboBox > Edit
    HWND combo = box ? FindWindowExW(box, nullptr, L"ComboBox", nullptr) : nullptr;
    HWND edit = combo ? FindWindowExW(combo, nullptr, L"Edit", nullptr) : nullptr;
    return edit ? edit : box;
}

// The text of a common file dialog's filter list: the entry selected.
inline std::string FilterOf(HWND dialog) {
    return TextOf(GetDlgItem(dialog, 0x470));
}

// A child window's rectangle in its top-level window's client coordinates.
inline RECT PlaceOf(HWND child) {
    RECT place{};
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, GetAncestor(child, GA_ROOT), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// A program started in the current directory, with arguments (none of which may hold a quote or
// end in a backslash); ended by force if a test leaves it running.
class Program {
  public:
    explicit Program(const std::string& path, const std::vector<std::string>& arguments = {}) {
        std::wstring commandLine = L"\"" + Wide(path) + L"\"";
        for (const std::string& argument : arguments)
            commandLine += L" \"" + Wide(argument) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           nullptr, &startup, &info))
            CloseHandle(info.hThread);
    }
    ~Program() {
        if (!info.hProcess)
            return;
        if (Running())
            TerminateProcess(info.hProcess, 255);
        CloseHandle(info.hProcess);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return info.hProcess != nullptr; }
    DWORD Id() const { return info.dwProcessId; }
    bool Running() const { return WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT; }

    // The exit status once the program has ended, or -1 if it is still running.
    long long Ended(std::chrono::milliseconds patience = kPatience) const {
        if (WaitForSingleObject(info.hProcess, static_cast<DWORD>(patience.count())) !=
            WAIT_OBJECT_0)
            return -1;
        DWORD status = 0;
        GetExitCodeProcess(info.hProcess, &status);
        return status;
    }

  private:
    PROCESS_INFORMATION info{};
};

} // namespace driver
