#include "Platform/Forms.h"

#include "Dpi.h"
#include "Files/Wide.h"
#include "FormWindow.h"
#include "Native.h"
#include "Platform/Application.h"
#include "Platform/BitBtn.h"

#include <algorithm>
#include <shellapi.h>
#include <string>
#include <vector>

namespace {

// Window properties of a form's window: the control that had the focus last, whether the
// window has been shown, and the dots per inch it is shown at.
const wchar_t* const kFocusProperty = L"Velmora.Focus";
const wchar_t* const kShownProperty = L"Velmora.Shown";
const wchar_t* const kDpiProperty = L"Velmora.Dpi";

void SetDpi(HWND window, UINT dpi) {
    SetPropW(window, kDpiProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(dpi)));
}

TForm* FormOf(HWND window) {
    return reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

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

// What the dialog keys need of a window: IsDialogMessage asks it for the default button
// (Enter) and has it move the focus (Tab, Shift+Tab, Alt and a mnemonic).
LRESULT DialogMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, TForm& form) {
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

// At the dots per inch of another display: the window where Windows suggests, its controls
// placed, lettered and pictured anew from the layout.
void ShowAtDpi(HWND window, UINT dpi, const RECT& suggested, const TForm& form) {
    SetDpi(window, dpi);
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    for (TControl* control : form.ControlsInTabOrder())
        control->Native().onDpiChanged();
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Hands the files and folders of a drop from Explorer to the form.
void TakeDrop(HDROP drop, TForm& form) {
    std::vector<std::string> paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
        paths.push_back(Narrow(path));
    }
    DragFinish(drop);
    if (form.OnDropFiles() && !paths.empty())
        form.OnDropFiles()(&form, paths);
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        RemovePropW(window, kFocusProperty);
        RemovePropW(window, kShownProperty);
        RemovePropW(window, kDpiProperty);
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
        return DialogMessage(window, message, wParam, lParam, *form);
    case WM_ACTIVATE:
        // The focus leaves with the window and comes back to the control that had it last.
        if (LOWORD(wParam) != WA_INACTIVE)
            FocusControl(window, static_cast<HWND>(GetPropW(window, kFocusProperty)), *form);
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

// Each form class has a window class of its own name, with the application icon.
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

BOOL CALLBACK FindVisibleForm(HWND window, LPARAM found) {
    if (!IsFormWindow(window) || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

} // namespace

void RememberFocus(HWND control) {
    SetPropW(GetParent(control), kFocusProperty, control);
}

void UpdateDefaultFrame(HWND window) {
    if (const TForm* form = FormOf(window))
        ShowDefaultFrame(window, *form);
}

UINT FormDpi(HWND window) {
    const auto dpi =
        reinterpret_cast<UINT_PTR>(GetPropW(GetAncestor(window, GA_ROOT), kDpiProperty));
    return dpi ? static_cast<UINT>(dpi) : Dpi().WindowDpi(window);
}

bool IsFormWindow(HWND window) {
    return window && reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) == FormProc;
}

HWND ModalOwner() {
    HWND owner = GetActiveWindow();
    if (!owner)
        EnumThreadWindows(GetCurrentThreadId(), FindVisibleForm, reinterpret_cast<LPARAM>(&owner));
    return owner;
}

TNativeControl* TForm::NewWindow(const std::string& className) {
    const std::wstring name = Wide(className);
    RegisterFormClass(name);
    const HWND window =
        CreateWindowExW(0, name.c_str(), L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 0,
                        0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetDpi(window, Dpi().WindowDpi(window));
    return new TNativeControl(window);
}

void TForm::ApplyCaption() {
    SetWindowTextUtf8(Win32Window(*this), caption);
}

void TForm::Loaded() {
    const HWND window = Win32Window(*this);
    DWORD style = WS_OVERLAPPED | WS_CAPTION;
    if (borderIcons.count(biSystemMenu))
        style |= WS_SYSMENU;
    if (borderIcons.count(biMinimize))
        style |= WS_MINIMIZEBOX;
    if (!fixedFrame) {
        style |= WS_THICKFRAME;
        if (borderIcons.count(biMaximize))
            style |= WS_MAXIMIZEBOX;
    }
    // These styles leave the top bit clear, so they fit the LONG of 32-bit Windows' SetWindowLongW.
    SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(style));
    const RECT frame =
        Dpi().Frame(RECT{0, 0, Scaled(window, clientWidth), Scaled(window, clientHeight)}, style,
                    FormDpi(window));
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The dialog keys follow the order of the child windows: first the tab sequence, then the
    // other controls, each below those it holds, so a group box lies under its contents.
    std::vector<TControl*> order = TabSequence();
    std::vector<TControl*> rest = ControlsInTabOrder();
    std::reverse(rest.begin(), rest.end());
    std::copy_if(rest.begin(), rest.end(), std::back_inserter(order),
                 [](TControl* control) { return !control->TakesFocus(); });
    HWND above = HWND_TOP;
    for (TControl* control : order) {
        SetWindowPos(Win32Window(*control), above, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        above = Win32Window(*control);
    }
    if (!order.empty() && order.front()->TakesFocus())
        SetPropW(window, kFocusProperty, Win32Window(*order.front()));
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void TForm::Show() {
    const HWND window = Win32Window(*this);
    if (!GetPropW(window, kShownProperty)) {
        SetPropW(window, kShownProperty, window);
        RECT frame;
        GetWindowRect(window, &frame);
        POINT place{Left(), Top()};
        if (centred) {
            MONITORINFO monitor{};
            monitor.cbSize = sizeof monitor;
            GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
            const RECT& work = monitor.rcWork;
            place = {work.left + (work.right - work.left - (frame.right - frame.left)) / 2,
                     work.top + (work.bottom - work.top - (frame.bottom - frame.top)) / 2};
        }
        SetWindowPos(window, nullptr, place.x, place.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(window, SW_SHOW);
}

void TForm::AcceptDrops(bool accept) {
    DragAcceptFiles(Win32Window(*this), accept ? TRUE : FALSE);
}

void TForm::Close() {
    SendMessageW(Win32Window(*this), WM_CLOSE, 0, 0);
}

bool TForm::Visible() const {
    return IsWindowVisible(Win32Window(*this));
}
