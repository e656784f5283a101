// Mistrel's start-up on Win32, as a user sees it: only message boxes, then the program ends.

#include "Mistrel/Form.h"
#include "Mistrel/Program.h"
#include "Platform/ParamStr.h"
#include "Platform/Win32/Native.h"
#include "Platform/WorkingFolder.h"
#include "WindowDriver.h"
#include "tests/support/GuiCases.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const std::string kDone = std::string("information: ") + kProcessingComplete;

} // namespace

class MistrelWindow : public testing::Test {
  protected:
    TempFolder folder;
    WindowDriver driver;

    // Runs Mistrel, dismissing its boxes; checks that its window was never shown (and not even
    // made unless the status is 0) and that it returned status; returns the boxes as
    // "icon: text".
    std::vector<std::string> RunMistrel(std::size_t boxes, int status = 0) {
        std::vector<std::string> seen;
        driver.Watch(L"TForm1");
        const int result = driver.Run(MistrelMain, [&](WindowDriver&) {
            for (std::size_t i = 0; i < boxes; ++i) {
                const SeenBox box = driver.DismissBox();
                EXPECT_EQ(box.title, kBoxTitle);
                EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
                seen.push_back(box.icon + ": " + box.text);
            }
        });
        EXPECT_EQ(result, status);
        EXPECT_FALSE(driver.WatchedWasVisible());
        EXPECT_TRUE(status == 0 ? Form1 && !Form1->Visible() : !Form1);
        return seen;
    }
};

TEST_F(MistrelWindow, WithoutATableTwoBoxesAndNoFiles) {
    WriteFile("vat01.txt", "old");
    EXPECT_EQ(RunMistrel(2), (std::vector<std::string>{"error: " + NoResultsTableBox(), kDone}));
    EXPECT_EQ(ReadFile("vat01.txt"), "old");
    EXPECT_FALSE(std::filesystem::exists("vat02.txt"));
}

TEST_F(MistrelWindow, WithATableOnlyTheCompletionBox) {
    WriteFile("Testdata.txt", "header\n" + ResultsRecord(3, "-10"));
    EXPECT_EQ(RunMistrel(1),
              std::vector<std::string>{"information: " +
                                       SortedBox(1, 0, std::filesystem::current_path())});
    EXPECT_EQ(ReadFile("vat03.txt"), "3 ; ;0.5 ; ; ; ; ;1 ;\r\n");
    EXPECT_TRUE(std::filesystem::exists("vat15.txt"));
}

TEST_F(MistrelWindow, TableWithoutRecordsChangesNoGroupFile) {
    WriteFile("Testdata.txt", "header only\r\n");
    WriteFile("vat01.txt", "old");
    EXPECT_EQ(RunMistrel(1),
              std::vector<std::string>{std::string("information: ") + kNoRecordsBox});
    EXPECT_EQ(ReadFile("vat01.txt"), "old");
    EXPECT_FALSE(std::filesystem::exists("vat02.txt"));
}

TEST_F(MistrelWindow, AGroupFileInTheWayChangesNoGroupFile) {
    WriteFile("Testdata.txt", "header\n" + ResultsRecord(3, "-10"));
    WriteFile("vat01.txt", "old");
    std::filesystem::create_directory("vat03.txt");
    EXPECT_EQ(RunMistrel(2),
              (std::vector<std::string>{std::string("error: ") + kGroupFileInTheWayBox, kDone}));
    EXPECT_EQ(ReadFile("vat01.txt"), "old");
    EXPECT_FALSE(std::filesystem::exists("vat02.txt"));
}

TEST_F(MistrelWindow, HeaderLineThatReadsAsARecordIsListed) {
    WriteFile("Testdata.txt", kHeaderlessTable);
    EXPECT_EQ(RunMistrel(2),
              (std::vector<std::string>{std::string("error: ") + kHeaderlessBox,
                                        "information: " +
                                            SortedBox(1, 0, std::filesystem::current_path())}));
    EXPECT_EQ(ReadFile("vat03.txt"), "3 ; ;2 ; ; ; ; ;4 ;\r\n");
}

class MistrelFolderArgument : public MistrelWindow,
                              public testing::WithParamInterface<FolderArgumentCase> {};

// The folder given, or the table in it, is where Mistrel sorts; a folder that is none gets the
// standard error box, and nothing is written anywhere.
TEST_P(MistrelFolderArgument, IsWorkedInOrRefusedWithTheErrorBox) {
    const FolderArgumentCase& c = GetParam();
    fs::create_directory("data");
    WriteFile("data/Testdata.txt", "header\n" + ResultsRecord(3, "-10"));
    const fs::path start = fs::current_path();
    SetParams({"Mistrel", c.argument});
    if (*c.worksIn) {
        EXPECT_EQ(RunMistrel(1),
                  std::vector<std::string>{"information: " + SortedBox(1, 0, start / c.worksIn)});
        EXPECT_TRUE(fs::equivalent(fs::current_path(), start / c.worksIn));
        EXPECT_EQ(ReadFile(start / "data" / "vat03.txt"), "3 ; ;0.5 ; ; ; ; ;1 ;\r\n");
    } else {
        EXPECT_EQ(RunMistrel(1, kExitFolderRefused),
                  std::vector<std::string>{"error: " + MissingFolderBox()});
        EXPECT_EQ(fs::current_path(), start);
        EXPECT_FALSE(fs::exists(start / "data" / "vat03.txt"));
    }
    EXPECT_FALSE(fs::exists(start / "vat03.txt"));
}

INSTANTIATE_TEST_SUITE_P(MistrelWindow, MistrelFolderArgument,
                         testing::ValuesIn(kMistrelFolderCases),
                         [](const testing::TestParamInfo<FolderArgumentCase>& tested) {
                             return tested.param.name;
                         });

TEST_F(MistrelWindow, WindowIsBuiltFromItsLayoutButNeverShown) {
    RunMistrel(2);
    const HWND window = Win32Window(*Form1);
    EXPECT_EQ(WindowDriver::ClassOf(window), "TForm1");
    EXPECT_EQ(WindowDriver::Text(window), "Results Mistrel");
    EXPECT_FALSE(IsWindowVisible(window));
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 365);
    EXPECT_EQ(client.bottom, 168);
    EXPECT_FALSE(GetWindowLongPtrW(window, GWL_STYLE) & (WS_MAXIMIZEBOX | WS_THICKFRAME));
    const HWND button = Win32Window(*Form1->BitBtn1);
    RECT place;
    GetWindowRect(button, &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, 16);
    EXPECT_EQ(place.top, 8);
    EXPECT_EQ(place.right - place.left, 329);
    EXPECT_EQ(place.bottom - place.top, 145);
    EXPECT_EQ(WindowDriver::Text(button), "&Close");
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -24);
}
