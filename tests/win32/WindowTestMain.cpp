// The main function of the Win32 window tests: the window system session and the application
// object made as the programs make them, then the tests. Each test runs the program's entry
// function, which creates the main form, so each runs in a process of its own. The command line
// is the test's: the entry functions see none but what a test sets.

#include "Platform/Application.h"
#include "Platform/ParamStr.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Under Wine the windows need an X display; without one the tests are skipped.
class DisplayNeeded : public testing::Environment {
  public:
    void SetUp() override {
        const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version");
        if (wine && GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0)
            GTEST_SKIP() << "no X display (DISPLAY) for Wine's windows";
    }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new DisplayNeeded);
    return RunProgram(argc, argv, [] {
        SetParams({ParamStr(0)});
        return RUN_ALL_TESTS();
    });
}
