// Scaling to a display's dots per inch where Windows lacks the functions of Windows 10 1607
// (Windows 7, 8 and 8.1): the results that Windows 7's own functions give, which at the
// system's dots per inch are those of the newer functions too (Wine has both).

#include "Platform/Win32/Dpi.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

std::array<LONG, 4> Corners(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

UINT SystemDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return static_cast<UINT>(dpi);
}

LOGFONTW SystemMessageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics.lfMessageFont;
}

// Whether this system has the functions of Windows 10 1607: Wine exports them whatever
// version of Windows it claims (Windows 7 in a new prefix of Wine 8).
bool HasNewerFunctions() {
    using GetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    const HMODULE system = GetModuleHandleW(L"ntdll.dll");
    if (GetProcAddress(system, "wine_get_version"))
        return true;
    const auto getVersion = reinterpret_cast<GetVersion>(
        reinterpret_cast<void (*)()>(GetProcAddress(system, "RtlGetVersion")));
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    getVersion(&version);
    return version.dwMajorVersion > 10 ||
           (version.dwMajorVersion == 10 && version.dwBuildNumber >= 14393);
}

// The frames of the forms: fixed and sizeable, with and without caption buttons.
const DWORD kStyles[] = {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                         WS_OVERLAPPEDWINDOW, WS_OVERLAPPED | WS_CAPTION};
const RECT kClient{0, 0, 448, 193};

class DpiScalingTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(window); }
    void TearDown() override { DestroyWindow(window); }

    const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    const DpiScaling windows7{DpiFunctions{}};
};

} // namespace

TEST_F(DpiScalingTest, WithoutTheNewerFunctionsGivesWhatWindows7Gives) {
    const UINT dpi = SystemDpi();
    EXPECT_EQ(windows7.WindowDpi(window), dpi);
    for (DWORD style : kStyles) {
        RECT expected = kClient;
        AdjustWindowRectEx(&expected, style, FALSE, 0);
        EXPECT_EQ(Corners(windows7.Frame(kClient, style, dpi)), Corners(expected))
            << "style " << std::hex << style;
    }
    const LOGFONTW system = SystemMessageFont();
    const LOGFONTW font = windows7.MessageFont(dpi);
    EXPECT_EQ(font.lfHeight, system.lfHeight);
    EXPECT_EQ(std::wstring(font.lfFaceName), system.lfFaceName);
    // At twice the system's dots per inch the letters are twice as high.
    EXPECT_EQ(windows7.MessageFont(2 * dpi).lfHeight, 2 * system.lfHeight);
}

TEST_F(DpiScalingTest, AtTheSystemDpiAgreesWithTheNewerFunctions) {
    if (!HasNewerFunctions())
        GTEST_SKIP() << "this Windows has not the newer functions";
    const DpiFunctions newer = SystemDpiFunctions();
    ASSERT_TRUE(newer.getDpiForWindow);
    ASSERT_TRUE(newer.adjustWindowRectExForDpi);
    ASSERT_TRUE(newer.systemParametersInfoForDpi);
    const DpiScaling scaling(newer);
    const UINT dpi = scaling.WindowDpi(window);
    EXPECT_EQ(windows7.WindowDpi(window), dpi);
    for (DWORD style : kStyles)
        EXPECT_EQ(Corners(windows7.Frame(kClient, style, dpi)),
                  Corners(scaling.Frame(kClient, style, dpi)))
            << "style " << std::hex << style;
    EXPECT_EQ(windows7.MessageFont(dpi).lfHeight, scaling.MessageFont(dpi).lfHeight);
    EXPECT_EQ(std::wstring(windows7.MessageFont(dpi).lfFaceName),
              scaling.MessageFont(dpi).lfFaceName);
}
