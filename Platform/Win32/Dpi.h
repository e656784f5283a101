#pragma once

#include <windows.h>

// The functions of newer Windows (10, version 1607 and later) that scaling to a display's dots
// per inch uses where the system has them; null where it has not.
struct DpiFunctions {
    UINT(WINAPI* getDpiForWindow)(HWND window) = nullptr;
    BOOL(WINAPI* adjustWindowRectExForDpi)
    (RECT* rect, DWORD style, BOOL menu, DWORD exStyle, UINT dpi) = nullptr;
    BOOL(WINAPI* systemParametersInfoForDpi)
    (UINT action, UINT size, void* value, UINT flags, UINT dpi) = nullptr;
};

// Those this system has, looked up in user32.dll while the program runs: a program that
// imported them would not start on Windows 7, 8 or 8.1.
DpiFunctions SystemDpiFunctions();

// Dots per inch on every supported Windows: through the newer functions where given, else
// through those of Windows 7, which know the system's dots per inch only (every display alike).
class DpiScaling {
  public:
    explicit DpiScaling(const DpiFunctions& available) : functions(available) {}

    // The dots per inch of the display that shows window.
    UINT WindowDpi(HWND window) const;
    // The rectangle of a top-level window of that style (no menu, no extended style) whose
    // client area is client, with its frame at dpi.
    RECT Frame(RECT client, DWORD style, UINT dpi) const;
    // The system's message font at dpi.
    LOGFONTW MessageFont(UINT dpi) const;

  private:
    DpiFunctions functions;
};

// The program's scaling, with the functions of this system.
const DpiScaling& Dpi();

// The dots per inch that the form holding window is shown at: its display's when it was made,
// then each one that WM_DPICHANGED brings.
UINT FormDpi(HWND window);
// Notes dpi as that of a form's window, until it changes again or ForgetFormDpi as the window
// goes.
void SetFormDpi(HWND formWindow, UINT dpi);
void ForgetFormDpi(HWND formWindow);
