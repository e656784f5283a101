// Mistrel.exe driven from outside: its boxes in order, its window never shown, the group files
// written with CR LF, and status 0 once the last box is dismissed.

#include "../TempFolder.h"
#include "ProgramDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace driver;

// Mistrel started in the current folder, watched all its life for its window to appear.
class MistrelRun : public testing::Test {
  protected:
    void SetUp() override {
        if (GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0)
            GTEST_SKIP() << "no X display (DISPLAY) for Wine's windows";
    }

    void Start() {
        program = std::make_unique<Program>(MISTREL_EXE);
        ASSERT_TRUE(program->Started()) << MISTREL_EXE;
        watcher = std::thread([this] {
            while (watching && program->Running()) {
                for (HWND window : WindowsOf(program->Id()))
                    if (IsWindowVisible(window) && TextOf(window) == "Results Mistrel")
                        windowShown = true;
                Sleep(5);
            }
        });
    }

    void TearDown() override {
        if (watcher.joinable()) {
            program->Ended();
            StopWatching();
        }
    }

    // Stops the watch, also of a program that did not end in time (its Program ends it).
    void StopWatching() {
        watching = false;
        watcher.join();
    }

    // The next box: titled "Velmora", showing text, dismissed with a click on OK or with a key;
    // the program is still running while it is open.
    void ExpectBox(const std::string& text, WORD key = 0) {
        HWND box = WaitForBox(program->Id());
        ASSERT_TRUE(box) << "no box for \"" << text << "\"";
        EXPECT_EQ(TextOf(box), "Velmora");
        EXPECT_EQ(BoxText(box), text);
        EXPECT_TRUE(program->Running());
        if (key) {
            SetForegroundWindow(box);
            ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == box; }));
            PressKeys({key});
        } else {
            PressOk(box);
        }
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    }

    void ExpectEndsWithStatus0AndNoWindow() {
        EXPECT_EQ(program->Ended(), 0);
        StopWatching();
        EXPECT_FALSE(windowShown) << "the window \"Results Mistrel\" was shown";
    }

    TempFolder folder;
    std::unique_ptr<Program> program;
    std::thread watcher;
    std::atomic<bool> windowShown = false;
    std::atomic<bool> watching = true;
};

TEST_F(MistrelRun, WithoutATableShowsTheErrorThenTheCompletionBox) {
    WriteFile("vat01.txt", "older content\n");
    Start();
    ExpectBox("Unable to open input file.", VK_ESCAPE);
    ExpectBox("File processing complete.", VK_RETURN);
    ExpectEndsWithStatus0AndNoWindow();
    EXPECT_EQ(ReadFile("vat01.txt"), "older content\n");
    EXPECT_FALSE(fs::exists("vat02.txt"));
}

TEST_F(MistrelRun, WithATableShowsOnlyTheCompletionBox) {
    WriteFile("Testdata.txt", "header\n7 2 3 w -10 w w w w w 0.25\n");
    Start();
    ExpectBox("File processing complete.");
    ExpectEndsWithStatus0AndNoWindow();
    EXPECT_EQ(ReadFile("vat02.txt"), "3 ; ;0.25 ; ; ; ; ;7 ;\r\n");
    EXPECT_EQ(ReadFile("vat15.txt"), "");
}

} // namespace
