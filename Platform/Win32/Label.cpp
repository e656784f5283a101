#include "Platform/Label.h"

#include "Files/Wide.h"
#include "Native.h"

namespace {

// Sizes a label's window to its caption in its font.
void FitToCaption(HWND window) {
    const std::wstring caption = Wide(WindowText(window));
    const HDC dc = GetDC(window);
    // A fresh device context holds the system's default font, which would give the wrong size.
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    RECT size{};
    DrawTextW(dc, caption.c_str(), -1, &size, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    SetWindowPos(window, nullptr, 0, 0, size.right, size.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

TLabel::TLabel(TComponent* Owner) : TControl(Owner, new TNativeControl(L"STATIC", SS_LEFT)) {
    // The handler set by TControl runs first: it applies the layout's bounds and the new font,
    // which the fit then measures and overrides.
    Native().onDpiChanged = [this, placed = Native().onDpiChanged] {
        placed();
        FitToCaption(Win32Window(*this));
    };
}

void TLabel::Loaded() {
    FitToCaption(Win32Window(*this));
}

void TLabel::SetCaption(const std::string& caption) {
    SetWindowTextUtf8(Win32Window(*this), caption);
}
