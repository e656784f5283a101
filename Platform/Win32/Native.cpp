#include "Native.h"

#include "DialogKeys.h"
#include "Dpi.h"
#include "Files/Wide.h"

namespace {

// A count of characters that a Win32 call returns as an int: never negative, 0 when it failed.
std::size_t CharCount(int count) {
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

// Identifiers of the child windows: above those of the dialog keys (IDOK, IDCANCEL), so that
// Escape, which sends IDCANCEL, presses nothing.
int NextId() {
    static int next = 100;
    return next++;
}

// Tells the form each time the control receives the focus, which also moves the default
// frame. Remembering it only when the form loses activation would be too late: a modal box
// disables the form first, which takes the focus away.
LRESULT CALLBACK NoteFocus(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR) {
    const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    if (message == WM_SETFOCUS) {
        RememberFocus(window);
        UpdateDefaultFrame(GetParent(window));
    }
    return result;
}

} // namespace

TNativeControl::TNativeControl(const wchar_t* className, DWORD windowStyle, DWORD extendedStyle)
    : windowClass(className), style(windowStyle), exStyle(extendedStyle) {}

TNativeControl::TNativeControl(HWND formWindow) : window(formWindow) {}

TNativeControl::~TNativeControl() {
    if (window) {
        // Messages sent while the window goes no longer reach its control or form.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
    if (images)
        ImageList_Destroy(images);
    if (bitmap)
        DeleteObject(bitmap);
    if (font)
        DeleteObject(font);
}

void TNativeControl::Create(HWND form) {
    window = CreateWindowExW(exStyle, windowClass, L"", style | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                             form, reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextId())),
                             GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowSubclass(window, NoteFocus, 0, 0);
    onCreated(window);
}

void TNativeControl::SetFont(HFONT replacement) {
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(replacement), TRUE);
    if (font)
        DeleteObject(font);
    font = replacement;
}

TNativeControl* TNativeControl::Of(HWND window) {
    if (!window || GetParent(window) == nullptr)
        return nullptr;
    return reinterpret_cast<TNativeControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

int Scaled(HWND window, int pixels) {
    return MulDiv(pixels, static_cast<int>(FormDpi(window)), USER_DEFAULT_SCREEN_DPI);
}

std::string WindowText(HWND window) {
    std::wstring text(CharCount(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(CharCount(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

void SetWindowTextUtf8(HWND window, const std::string& text) {
    SetWindowTextW(window, Wide(text).c_str());
}
