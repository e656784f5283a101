// Mistrel's start-up on Win32, as a user sees it: only message boxes, then the program ends.

#include "FileDialogs.h"
#include "Mistrel/Form.h"
#include "Mistrel/Program.h"
#include "Platform/ParamStr.h"
#include "Platform/Win32/Native.h"
#include "Platform/WorkingFolder.h"
#include "WindowDriver.h"
#include "tests/support/GuiCases.h"
#include "tests/support/NamesBeyondAscii.h"
#include "tests/support/TempFolder.h"

#include <commdlg.h>

namespace {

namespace fs = std::filesystem;

const std::string kDone = std::string("information: ") + kProcessingComplete;

std::string NoTable() {
    return "error: " + NoResultsTableBox();
}

std::string NotTheTable(const fs::path& file) {
    return "error: " + NotTheTableBox(file);
}

// What the user saw of an open dialog.
struct SeenDialog {
    std::string title;
    fs::path folder;
    std::vector<std::string> filters;
    LRESULT selected; // the filter entry selected, from 0
};

SeenDialog Read(HWND dialog) {
    wchar_t folder[32768] = L"";
    SendMessageW(dialog, CDM_GETFOLDERPATH, std::size(folder), reinterpret_cast<LPARAM>(folder));
    return {WindowDriver::Text(dialog), folder, FilterEntries(FilterList(dialog)),
            SendMessageW(FilterList(dialog), CB_GETCURSEL, 0, 0)};
}

} // namespace

class MistrelWindow : public testing::Test {
  protected:
    TempFolder folder;
    WindowDriver driver;
    std::vector<SeenDialog> dialogs; // the open dialogs of the last RunMistrel, in order

    // The user types the full path of file into the dialog's name field and presses Enter, or,
    // for an empty path, presses Esc; either closes the dialog.
    void Pick(HWND dialog, const fs::path& file) {
        dialogs.push_back(Read(dialog));
        driver.Activate(dialog);
        if (!IsChild(NameField(dialog), driver.Focus()))
            ADD_FAILURE() << "the focus is not in the name field";
        if (!file.empty())
            driver.Type(Narrow(file.wstring()));
        driver.Key(file.empty() ? VK_ESCAPE : VK_RETURN);
        driver.WaitUntil([&] { return !IsWindow(dialog); }, "the open dialog to close");
    }

    // Runs Mistrel, dismissing its boxes and giving each open dialog the next of picks, as
    // they come; checks that its window was never shown (and not even made unless the status
    // is 0) and that it returned status; returns the boxes as "icon: text".
    std::vector<std::string> RunMistrel(std::size_t boxes, int status = 0,
                                        const std::vector<fs::path>& picks = {}) {
        std::vector<std::string> seen;
        dialogs.clear();
        driver.Watch(L"TForm1");
        const int result = driver.Run(MistrelMain, [&](WindowDriver&) {
            while (seen.size() < boxes || dialogs.size() < picks.size()) {
                const HWND window = driver.WaitForWindow(L"#32770");
                if (!window)
                    return;
                if (NameField(window)) {
                    if (dialogs.size() == picks.size()) {
                        ADD_FAILURE() << "an open dialog too many";
                        return;
                    }
                    Pick(window, picks[dialogs.size()]);
                    continue;
                }
                const SeenBox box = driver.DismissBox();
                EXPECT_EQ(box.title, kBoxTitle);
                EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
                seen.push_back(box.icon + ": " + box.text);
            }
        });
        EXPECT_EQ(dialogs.size(), picks.size());
        EXPECT_EQ(result, status);
        EXPECT_FALSE(driver.WatchedWasVisible());
        EXPECT_TRUE(status == 0 ? Form1 && !Form1->Visible() : !Form1);
        return seen;
    }
};

// Without a table, the open dialog comes first, in the working folder; cancelled, the sort goes
// on there and says that the table is missing.
TEST_F(MistrelWindow, WithoutATableTheDialogCancelledThenTwoBoxesAndNoFiles) {
    WriteFile("vat01.txt", "old");
    EXPECT_EQ(RunMistrel(2, 0, {{}}), (std::vector<std::string>{NoTable(), kDone}));
    ASSERT_EQ(dialogs.size(), 1U);
    EXPECT_EQ(dialogs[0].title, kPickTableTitle);
    EXPECT_TRUE(fs::equivalent(dialogs[0].folder, folder.Path()));
    EXPECT_EQ(dialogs[0].filters, kPickTableFilters);
    EXPECT_EQ(dialogs[0].selected, 0);
    EXPECT_TRUE(fs::equivalent(fs::current_path(), folder.Path()));
    EXPECT_EQ(ReadFile("vat01.txt"), "old");
    EXPECT_FALSE(std::filesystem::exists("vat02.txt"));
}

// The table picked is sorted in its folder, which becomes the working folder; nothing is
// written where Mistrel started.
TEST_F(MistrelWindow, TablePickedInTheDialogIsSortedInItsFolder) {
    const fs::path picked = folder.Path() / FolderNamesBeyondAscii()[1];
    fs::create_directory(picked);
    WriteFile(picked / "Testdata.txt", "header\n" + ResultsRecord(3, "-10"));
    EXPECT_EQ(RunMistrel(1, 0, {picked / "Testdata.txt"}),
              std::vector<std::string>{"information: " + SortedBox(1, 0, picked)});
    EXPECT_TRUE(fs::equivalent(fs::current_path(), picked));
    EXPECT_EQ(ReadFile(picked / "vat03.txt"), "3 ; ;0.5 ; ; ; ; ;1 ;\r\n");
    EXPECT_FALSE(fs::exists(folder.Path() / "vat03.txt"));
}

// A file of another name is refused, and the dialog comes again in its folder: there the table
// is picked, or the dialog cancelled, and the sort says the table is missing where Mistrel
// started, even when the folder of the file refused holds one.
TEST_F(MistrelWindow, AFileOfAnotherNameIsRefusedAndTheDialogComesAgain) {
    const fs::path other = folder.Path() / "other";
    fs::create_directory(other);
    WriteFile(other / "results.txt", "header\n" + ResultsRecord(3, "-10"));
    WriteFile(other / "Testdata.txt", "header\n" + ResultsRecord(3, "-10"));
    EXPECT_EQ(RunMistrel(3, 0, {other / "results.txt", {}}),
              (std::vector<std::string>{NotTheTable(other / "results.txt"), NoTable(), kDone}));
    ASSERT_EQ(dialogs.size(), 2U);
    EXPECT_TRUE(fs::equivalent(dialogs[1].folder, other));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), folder.Path()));
    EXPECT_FALSE(fs::exists(other / "vat03.txt"));

    EXPECT_EQ(RunMistrel(2, 0, {other / "results.txt", other / "Testdata.txt"}),
              (std::vector<std::string>{NotTheTable(other / "results.txt"),
                                        "information: " + SortedBox(1, 0, other)}));
    EXPECT_EQ(ReadFile(other / "vat03.txt"), "3 ; ;0.5 ; ; ; ; ;1 ;\r\n");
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
        EXPECT_EQ(RunMistrel(1, kExitNothingDone),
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
    RunMistrel(2, 0, {{}});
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
