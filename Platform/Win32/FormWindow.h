#pragma once

#include <windows.h>

// Whether window is the top-level window of a form.
bool IsFormWindow(HWND window);
// The dots per inch that the form holding window is shown at: its display's when it was made,
// then each one that WM_DPICHANGED brings.
UINT FormDpi(HWND window);
// Notes that control, a child window of a form, has received the focus: the form gives it back
// to that control whenever the form becomes active again.
void RememberFocus(HWND control);
// Puts the default frame of a form's window where it belongs once the focus has moved: on the
// focused push button, else on the form's default button. IsDialogMessage's own handling of
// Tab takes it off a button that loses the focus, and gives it back to none.
void UpdateDefaultFrame(HWND window);
// The window that owns a modal box or dialog opened now: the active window, or else a visible
// form of the program; null when there is none (Mistrel's boxes).
HWND ModalOwner();
