#include "Platform/Edit.h"

#include "Native.h"

namespace {

// Set while a mouse click in an edit box gives it the focus.
bool focusByClick = false;

// Selects the whole text when the box receives the focus other than by a click (Tab, a
// mnemonic, the window opening or coming back), so that typing replaces the text.
LRESULT CALLBACK SelectOnFocus(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        focusByClick = true;
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        focusByClick = false;
        return result;
    }
    case WM_SETFOCUS: {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        if (!focusByClick)
            SendMessageW(window, EM_SETSEL, 0, -1);
        return result;
    }
    default:
        return DefSubclassProc(window, message, wParam, lParam);
    }
}

} // namespace

TEdit::TEdit(TComponent* Owner)
    : TControl(Owner, new TNativeControl(L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE)) {
    Native().onCreated = [](HWND window) { SetWindowSubclass(window, SelectOnFocus, 0, 0); };
}

std::string TEdit::Text() const {
    return WindowText(Win32Window(*this));
}

void TEdit::SetText(const std::string& text) {
    SetWindowTextUtf8(Win32Window(*this), text);
}

void TEdit::SelectAll() {
    SendMessageW(Win32Window(*this), EM_SETSEL, 0, -1);
}
