#include "FormWindow.h"

#include "BusyCursorShown.h"
#include "DialogKeys.h"
#include "Dpi.h"
#include "Drops.h"
#include "Native.h"
#include "Platform/Application.h"
#include "Platform/Forms.h"

namespace {

// The window property of a form's window that says it has been shown.
const wchar_t* const kShownProperty = L"Velmora.Shown";

// At the dots per inch of another display: the window where Windows suggests, its controls
// placed, lettered and pictured anew from the layout.
void ShowAtDpi(HWND window, UINT dpi, const RECT& suggested, const TForm& form) {
    SetFormDpi(window, dpi);
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    for (TControl* control : form.ControlsInTabOrder())
        control->Native().onDpiChanged();
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        ForgetFocus(window);
        RemovePropW(window, kShownProperty);
        ForgetFormDpi(window);
    }
    TForm* form = FormOf(window);
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_COMMAND:
        if (TNativeControl* control = TNativeControl::Of(reinterpret_cast<HWND>(lParam)))
            control->onCommand(HIWORD(wParam));
        return 0;
    case WM_DRAWITEM:
        if (TNativeControl* control =
                TNativeControl::Of(reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem))
            control->onDrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_CTLCOLORSTATIC:
        // Labels and group boxes on the window's own face colour, as in a dialog.
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case DM_GETDEFID:
    case WM_NEXTDLGCTL:
        return DialogKeyMessage(window, message, wParam, lParam, *form);
    case WM_ACTIVATE:
        // The focus leaves with the window and comes back to the control that had it last.
        if (LOWORD(wParam) != WA_INACTIVE)
            RestoreFocus(window, *form);
        return 0;
    case WM_DPICHANGED:
        ShowAtDpi(window, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam), *form);
        return 0;
    case WM_SETCURSOR:
        if (!BusyCursorShown() || LOWORD(lParam) != HTCLIENT)
            return DefWindowProcW(window, message, wParam, lParam);
        SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
        return TRUE;
    case WM_DROPFILES:
        TakeDrop(reinterpret_cast<HDROP>(wParam), *form);
        return 0;
    case WM_CLOSE:
        if (!form->CloseQuery())
            return 0;
        ShowWindow(window, SW_HIDE);
        if (Application && Application->MainForm() == form)
            Application->Terminate();
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

void RegisterFormClass(const std::wstring& name) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (GetClassInfoExW(instance, name.c_str(), &windowClass))
        return;
    windowClass.lpfnWndProc = FormProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                   GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name.c_str();
    RegisterClassExW(&windowClass);
}

bool IsFormWindow(HWND window) {
    return window && reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) == FormProc;
}

void AttachForm(HWND window, TForm& form) {
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&form));
}

TForm* FormOf(HWND window) {
    return reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

bool FirstShow(HWND window) {
    if (GetPropW(window, kShownProperty))
        return false;
    SetPropW(window, kShownProperty, window);
    return true;
}
