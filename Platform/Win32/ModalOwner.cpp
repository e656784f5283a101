#include "ModalOwner.h"

#include "FormWindow.h"

namespace {

BOOL CALLBACK FindVisibleForm(HWND window, LPARAM found) {
    if (!IsFormWindow(window) || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

} // namespace

HWND ModalOwner() {
    HWND owner = GetActiveWindow();
    if (!owner)
        EnumThreadWindows(GetCurrentThreadId(), FindVisibleForm, reinterpret_cast<LPARAM>(&owner));
    return owner;
}
