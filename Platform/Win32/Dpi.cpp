#include "Dpi.h"

namespace {

// The window property of a form's window that holds the dots per inch it is shown at.
const wchar_t* const kDpiProperty = L"Velmora.Dpi";

// A function of module by name, as the type of function; null when the module lacks it.
template <typename Function> void Find(HMODULE module, const char* name, Function& function) {
    // Through the generic function type, which converts to any other without a warning.
    function =
        reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// The dots per inch of the whole system, which the system's metrics are measured in.
UINT SystemDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return static_cast<UINT>(dpi);
}

} // namespace

DpiFunctions SystemDpiFunctions() {
    DpiFunctions functions;
    const HMODULE user = GetModuleHandleW(L"user32.dll");
    Find(user, "GetDpiForWindow", functions.getDpiForWindow);
    Find(user, "AdjustWindowRectExForDpi", functions.adjustWindowRectExForDpi);
    Find(user, "SystemParametersInfoForDpi", functions.systemParametersInfoForDpi);
    return functions;
}

UINT DpiScaling::WindowDpi(HWND window) const {
    return functions.getDpiForWindow ? functions.getDpiForWindow(window) : SystemDpi();
}

// Windows 7 and 8.1 draw every frame at the system's dots per inch, whatever the display's.
RECT DpiScaling::Frame(RECT client, DWORD style, UINT dpi) const {
    if (functions.adjustWindowRectExForDpi)
        functions.adjustWindowRectExForDpi(&client, style, FALSE, 0, dpi);
    else
        AdjustWindowRectEx(&client, style, FALSE, 0);
    return client;
}

LOGFONTW DpiScaling::MessageFont(UINT dpi) const {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (functions.systemParametersInfoForDpi) {
        functions.systemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                                             dpi);
        return metrics.lfMessageFont;
    }
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTW font = metrics.lfMessageFont;
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(SystemDpi()));
    return font;
}

const DpiScaling& Dpi() {
    static const DpiScaling scaling(SystemDpiFunctions());
    return scaling;
}

UINT FormDpi(HWND window) {
    const auto dpi =
        reinterpret_cast<UINT_PTR>(GetPropW(GetAncestor(window, GA_ROOT), kDpiProperty));
    return dpi ? static_cast<UINT>(dpi) : Dpi().WindowDpi(window);
}

void SetFormDpi(HWND formWindow, UINT dpi) {
    SetPropW(formWindow, kDpiProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(dpi)));
}

void ForgetFormDpi(HWND formWindow) {
    RemovePropW(formWindow, kDpiProperty);
}
