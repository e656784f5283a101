#pragma once

// The common save dialog driven with the keyboard, as a person at the screen would, in the
// program's own process or from outside: keys go to the window in the foreground.

#include "FileDialogs.h"
#include "ProgramDriver.h"

#include <optional>

namespace driver {

// Whether the keyboard focus, of the thread of control, is on control or a window in it.
inline bool FocusWithin(HWND control) {
    const HWND focus = FocusOf(control);
    return focus && (focus == control || IsChild(control, focus));
}

// Presses Tab, or Shift+Tab when back, until the focus is within control; whether it got there.
inline bool TabTo(HWND control, bool back) {
    for (int keys = 0; keys < 12 && !FocusWithin(control); ++keys) {
        const HWND before = FocusOf(control);
        if (back)
            PressKeys({VK_SHIFT, VK_TAB});
        else
            PressKeys({VK_TAB});
        WaitUntil([&] { return FocusOf(control) != before; });
    }
    return FocusWithin(control);
}

// Types text as characters, to the window with the focus.
inline void TypeCharacters(const std::string& text) {
    std::vector<INPUT> inputs;
    for (const wchar_t c : Wide(text))
        for (const DWORD flags :
             {DWORD{KEYEVENTF_UNICODE}, DWORD{KEYEVENTF_UNICODE | KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = c;
            input.ki.dwFlags = flags;
            inputs.push_back(input);
        }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// In the save dialog, once it is in the foreground with the keyboard in its name field: the entries
// of its list of types; the entry of that index (from 0) chosen there with Home and Down, back in
// the name field with Shift+Tab, name typed and Enter pressed. None when a step did not take.
inline std::optional<std::vector<std::string>> SaveWithKeys(HWND dialog, int entry,
                                                            const std::string& name) {
    const HWND types = FilterList(dialog);
    const HWND field = NameField(dialog);
    if (!types || !field ||
        !WaitUntil([&] { return GetForegroundWindow() == dialog && FocusWithin(field); }) ||
        !TabTo(types, false))
        return std::nullopt;
    const std::vector<std::string> entries = FilterEntries(types);
    PressKeys({VK_HOME});
    for (int i = 0; i < entry; ++i)
        PressKeys({VK_DOWN});
    if (!WaitUntil([&] { return SendMessageW(types, CB_GETCURSEL, 0, 0) == entry; }) ||
        !TabTo(field, true))
        return std::nullopt;
    TypeCharacters(name);
    if (!WaitUntil([&] { return TextOf(field) == name; }))
        return std::nullopt;
    PressKeys({VK_RETURN});
    return entries;
}

} // namespace driver
