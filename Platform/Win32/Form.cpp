#include "Platform/Forms.h"

#include "DialogKeys.h"
#include "Dpi.h"
#include "Files/Wide.h"
#include "FormWindow.h"
#include "Native.h"

#include <algorithm>
#include <string>
#include <vector>

TNativeControl* TForm::NewWindow(const std::string& className) {
    const std::wstring name = Wide(className);
    RegisterFormClass(name);
    const HWND window =
        CreateWindowExW(0, name.c_str(), L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 0,
                        0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetFormDpi(window, Dpi().WindowDpi(window));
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
        RememberFocus(Win32Window(*order.front()));
    AttachForm(window, *this);
}

void TForm::Show() {
    const HWND window = Win32Window(*this);
    if (FirstShow(window)) {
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

void TForm::Hide() {
    ShowWindow(Win32Window(*this), SW_HIDE);
}

void TForm::Close() {
    SendMessageW(Win32Window(*this), WM_CLOSE, 0, 0);
}

bool TForm::Visible() const {
    return IsWindowVisible(Win32Window(*this));
}
