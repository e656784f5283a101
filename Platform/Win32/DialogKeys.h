#pragma once

#include <windows.h>

class TForm;

// The dialog keys of a form's window, which IsDialogMessage gives it (Tab, Shift+Tab, Enter,
// Alt and a mnemonic), with the focus and the default frame that go with them.

// Notes that control, a child window of a form, has received the focus: the form gives it back
// to that control whenever the form becomes active again.
void RememberFocus(HWND control);
// Gives the focus back to the control of form that had it last, else to its window.
void RestoreFocus(HWND window, const TForm& form);
// Forgets that control, as the form's window goes.
void ForgetFocus(HWND window);
// Puts the default frame of a form's window where it belongs once the focus has moved: on the
// focused push button, else on the form's default button. IsDialogMessage's own handling of
// Tab takes it off a button that loses the focus, and gives it back to none.
void UpdateDefaultFrame(HWND window);
// Answers what IsDialogMessage asks of the window of form: DM_GETDEFID, the default button
// (Enter), and WM_NEXTDLGCTL, a move of the focus (Tab, Shift+Tab, Alt and a mnemonic).
LRESULT DialogKeyMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                         const TForm& form);
