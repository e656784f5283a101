#pragma once

#include "Platform/Control.h"

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>

// On Win32 a control's native window is a window handle, which the control owns. Every control
// is a child window of its form's window, placed at its position within its parent controls:
// the form's window then receives the notifications of them all and its dialog keys reach
// them all. A control's window is made when the control gets its parent.
class TNativeControl {
  public:
    // A child window of that class and style, made by Create.
    TNativeControl(const wchar_t* className, DWORD windowStyle, DWORD extendedStyle = 0);
    // A form's own top-level window.
    explicit TNativeControl(HWND formWindow);
    ~TNativeControl();
    TNativeControl(const TNativeControl&) = delete;
    TNativeControl& operator=(const TNativeControl&) = delete;

    // Makes the child window in the form's window.
    void Create(HWND form);
    HWND Window() const { return window; }
    // Replaces the window's font with font, which the control then owns.
    void SetFont(HFONT font);

    // The pictures the window shows, which the control owns.
    HIMAGELIST images = nullptr;
    HBITMAP bitmap = nullptr;

    // Called once the window is made, to set it up further.
    std::function<void(HWND window)> onCreated = [](HWND) {};
    // Called with the notification code of each WM_COMMAND the window sends its form.
    std::function<void(WORD code)> onCommand = [](WORD) {};
    // Called to draw an owner-drawn window.
    std::function<void(const DRAWITEMSTRUCT& item)> onDrawItem = [](const DRAWITEMSTRUCT&) {};
    // Called when the form has moved to a display of other dots per inch, to show the control
    // at them: its place and font, and whatever else its kind adds.
    std::function<void()> onDpiChanged = [] {};

    // The native control of a window made by Create; null for any other window.
    static TNativeControl* Of(HWND window);

  private:
    const wchar_t* windowClass = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND window = nullptr;
    HFONT font = nullptr;
};

// The window of a control, for the Win32 backend and for tests that drive the windows.
inline HWND Win32Window(const TControl& control) {
    return control.Native().Window();
}

// A window's text as UTF-8, and setting it from UTF-8.
std::string WindowText(HWND window);
void SetWindowTextUtf8(HWND window, const std::string& text);

// Pixels at 96 dots per inch as pixels at the dots per inch that window's form is shown at.
int Scaled(HWND window, int pixels);
