// Mistrel.exe driven from outside: its boxes in order, its window never shown, the group files
// written with CR LF, and status 0 once the last box is dismissed; the folder it is given, or
// the standard error box and status 2 when that is none; without either in a folder without the
// table, the open dialog first.

#include "ProgramDriver.h"
#include "tests/support/GuiCases.h"
#include "tests/support/NamesBeyondAscii.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace driver;

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Mistrel started in the current folder, watched all its life for its window to be made and to
// appear.
class MistrelRun : public testing::Test {
  protected:
    void SetUp() override {
        if (GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0)
            GTEST_SKIP() << "no X display (DISPLAY) for Wine's windows";
    }

    void Start(const std::vector<std::string>& arguments = {}) {
        watching = true; // again, after the watch of the run before
        program = std::make_unique<Program>(ProgramUnderTest(MISTREL_EXE), arguments);
        ASSERT_TRUE(program->Started()) << ProgramUnderTest(MISTREL_EXE);
        watcher = std::thread([this] {
            while (watching && program->Running()) {
                for (HWND window : WindowsOf(program->Id()))
                    if (TextOf(window) == "Results Mistrel") {
                        windowMade = true;
                        windowShown = windowShown || IsWindowVisible(window);
                    }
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
        EXPECT_EQ(TextOf(box), kBoxTitle);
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

    // The open dialog, offered first in a folder without the table: its title, the filter entry
    // selected; left open.
    HWND ExpectOpenDialog() {
        HWND dialog = WaitForBox(program->Id());
        EXPECT_TRUE(dialog) << "no open dialog";
        EXPECT_TRUE(dialog && NameBox(dialog)) << "a box, not the open dialog: " << BoxText(dialog);
        if (!dialog || !NameBox(dialog))
            return nullptr;
        EXPECT_EQ(TextOf(dialog), kPickTableTitle);
        EXPECT_EQ(FilterOf(dialog), kPickTableFilters[0]);
        return dialog;
    }

    void ExpectEndsWithStatus0AndNoWindow() {
        EXPECT_EQ(program->Ended(), 0);
        StopWatching();
        EXPECT_FALSE(windowShown) << "the window \"Results Mistrel\" was shown";
    }

    // The folder given is no folder to work in: status 2, and the window was not even made.
    void ExpectEndsRefused() {
        EXPECT_EQ(program->Ended(), 2);
        watcher.join();
        EXPECT_FALSE(windowMade) << "the window \"Results Mistrel\" was made";
    }

    TempFolder folder;
    std::unique_ptr<Program> program;
    std::thread watcher;
    std::atomic<bool> windowMade = false;
    std::atomic<bool> windowShown = false;
    std::atomic<bool> watching = true;
};

TEST_F(MistrelRun, WithoutATableTheDialogCancelledThenTheErrorAndTheCompletionBox) {
    WriteFile("vat01.txt", "older content\n");
    Start();
    const HWND dialog = ExpectOpenDialog();
    ASSERT_TRUE(dialog);
    SetForegroundWindow(dialog);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == dialog; }));
    PressKeys({VK_ESCAPE});
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    ExpectBox(NoResultsTableBox(), VK_ESCAPE);
    ExpectBox(kProcessingComplete, VK_RETURN);
    ExpectEndsWithStatus0AndNoWindow();
    EXPECT_EQ(ReadFile("vat01.txt"), "older content\n");
    EXPECT_FALSE(fs::exists("vat02.txt"));
}

TEST_F(MistrelRun, WithATableShowsOnlyTheCompletionBox) {
    WriteFile("Testdata.txt", "header\n7 2 3 w -10 w w w w w 0.25\n");
    Start();
    ExpectBox(SortedBox(1, 0, fs::current_path()));
    ExpectEndsWithStatus0AndNoWindow();
    EXPECT_EQ(ReadFile("vat02.txt"), "3 ; ;0.25 ; ; ; ; ;7 ;\r\n");
    EXPECT_EQ(ReadFile("vat15.txt"), "");
}

// The folder as Explorer passes it, by its full path, and the table in it by a relative one.
TEST_F(MistrelRun, SortsInTheFolderGivenOrTheFolderOfTheTableGiven) {
    for (const fs::path& named : FolderNamesBeyondAscii()) {
        fs::create_directory(named);
        for (const fs::path& given : {fs::current_path() / named, named / "Testdata.txt"}) {
            WriteFile(named / "Testdata.txt", "header\n7 2 3 w -10 w w w w w 0.25\n");
            WriteFile(named / "vat02.txt", "older content\n");
            Start({Utf8(given)});
            ExpectBox(SortedBox(1, 0, fs::current_path() / named));
            ExpectEndsWithStatus0AndNoWindow();
            EXPECT_EQ(ReadFile(named / "vat02.txt"), "3 ; ;0.25 ; ; ; ; ;7 ;\r\n") << Utf8(given);
            EXPECT_FALSE(fs::exists("vat02.txt")) << Utf8(given);
        }
    }
}

// The table picked in the open dialog, in a folder whose name is beyond ASCII, is sorted there.
TEST_F(MistrelRun, SortsTheTablePickedInTheOpenDialogInItsFolder) {
    for (const fs::path& named : FolderNamesBeyondAscii()) {
        fs::create_directory(named);
        WriteFile(named / "Testdata.txt", "header\n7 2 3 w -10 w w w w w 0.25\n");
        Start();
        const HWND dialog = ExpectOpenDialog();
        ASSERT_TRUE(dialog);
        SetTextOf(NameBox(dialog), Utf8(fs::current_path() / named / "Testdata.txt"));
        Click(GetDlgItem(dialog, IDOK));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
        ExpectBox(SortedBox(1, 0, fs::current_path() / named));
        ExpectEndsWithStatus0AndNoWindow();
        EXPECT_EQ(ReadFile(named / "vat02.txt"), "3 ; ;0.25 ; ; ; ; ;7 ;\r\n") << Utf8(named);
        EXPECT_FALSE(fs::exists("vat02.txt")) << Utf8(named);
    }
}

TEST_F(MistrelRun, MissingFolderGetsTheStandardErrorBoxAndStatus2) {
    WriteFile("Testdata.txt", "header\n7 2 3 w -10 w w w w w 0.25\n");
    Start({"missing"});
    ExpectBox(MissingFolderBox());
    ExpectEndsRefused();
    EXPECT_FALSE(fs::exists("vat02.txt"));
}

} // namespace
