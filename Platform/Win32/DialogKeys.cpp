#include "DialogKeys.h"

#include "FormWindow.h"
#include "Native.h"
#include "Platform/BitBtn.h"
#include "Platform/Forms.h"

namespace {

// The window property of a form's window that holds the control that had the focus last.
const wchar_t* const kFocusProperty = L"Velmora.Focus";

bool IsPushButton(HWND window) {
    wchar_t className[16] = L"";
    GetClassNameW(window, className, 16);
    const LONG_PTR type = GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK;
    return _wcsicmp(className, L"Button") == 0 &&
           (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

// The button that Enter presses: the focused push button, else the form's default button
// while it is enabled.
HWND DefaultButtonWindow(HWND window, const TForm& form) {
    const HWND focus = GetFocus();
    if (focus && IsChild(window, focus) && IsPushButton(focus))
        return focus;
    const TBitBtn* button = form.DefaultButton();
    return button && button->Enabled() ? Win32Window(*button) : nullptr;
}

// Gives a push button the default frame while it has the focus, and the default button
// otherwise, as dialogs do; only a button whose frame changes is redrawn.
void ShowDefaultFrame(HWND window, const TForm& form) {
    const HWND pressed = DefaultButtonWindow(window, form);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsPushButton(child))
            continue;
        const LONG_PTR type = child == pressed ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if ((GetWindowLongPtrW(child, GWL_STYLE) & BS_TYPEMASK) != type)
            SendMessageW(child, BM_SETSTYLE, static_cast<WPARAM>(type), TRUE);
    }
}

void FocusControl(HWND window, HWND control, const TForm& form) {
    SetFocus(control ? control : window);
    ShowDefaultFrame(window, form);
}

} // namespace

void RememberFocus(HWND control) {
    SetPropW(GetParent(control), kFocusProperty, control);
}

void RestoreFocus(HWND window, const TForm& form) {
    FocusControl(window, static_cast<HWND>(GetPropW(window, kFocusProperty)), form);
}

void ForgetFocus(HWND window) {
    RemovePropW(window, kFocusProperty);
}

void UpdateDefaultFrame(HWND window) {
    if (const TForm* form = FormOf(window))
        ShowDefaultFrame(window, *form);
}

LRESULT DialogKeyMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                         const TForm& form) {
    if (message == DM_GETDEFID) {
        const HWND button = DefaultButtonWindow(window, form);
        return button ? MAKELRESULT(GetDlgCtrlID(button), DC_HASDEFID) : 0;
    }
    // WM_NEXTDLGCTL: the window in wParam, or the next (wParam 0) or the previous one.
    const HWND target = lParam ? reinterpret_cast<HWND>(wParam)
                               : GetNextDlgTabItem(window, GetFocus(), static_cast<BOOL>(wParam));
    if (target)
        FocusControl(window, target, form);
    return 0;
}
