// Mistrel's start-up on Win32, as a user sees it: only message boxes, then the program ends;
// its behaviours are those of every target (tests/support/MistrelBehaviours.h).

#include "Win32MistrelDriver.h"
#include "tests/support/MistrelBehaviours.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

// Runs each shared behaviour as its own test against the in-process driver, then inspects the
// window that one cancelled start-up leaves behind. Both kinds of test take the folder from one
// fixture, so it is constructed before the driver in the test body and destroyed after it. The
// last test reads its handles only after the run has returned, so the form must outlive the run.
class MistrelWindow : public testing::Test {
  protected:
    TempFolder folder;
};

class MistrelBehaviourInProcess : public MistrelWindow,
                                  public testing::WithParamInterface<MistrelBehaviour> {};

TEST_P(MistrelBehaviourInProcess, GoesAsItSays) {
    Win32MistrelDriver mistrel;
    // An empty list is a pass; on failure gtest prints the strings returned.
    EXPECT_EQ(GetParam().check(mistrel), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(MistrelWindow, MistrelBehaviourInProcess,
                         testing::ValuesIn(MistrelBehaviours()),
                         [](const testing::TestParamInfo<MistrelBehaviour>& tested) {
                             return tested.param.name;
                         });

TEST_F(MistrelWindow, WindowIsBuiltFromItsLayoutButNeverShown) {
    Win32MistrelDriver mistrel;
    const MistrelDriver::Seen seen = mistrel.Run({}, {{MistrelDriver::Act::Cancel},
                                                      {MistrelDriver::Act::ClickOk},
                                                      {MistrelDriver::Act::ClickOk}});
    // Stops the test here, as the lines below dereference Form1.
    ASSERT_TRUE(seen.windowMade);
    const HWND window = Win32Window(*Form1);
    EXPECT_EQ(WindowDriver::ClassOf(window), "TForm1");
    EXPECT_EQ(WindowDriver::Text(window), "Results Mistrel");
    EXPECT_FALSE(IsWindowVisible(window));
    RECT client;
    GetClientRect(window, &client);
    // A client rectangle starts at 0,0, so right and bottom are its width and height.
    EXPECT_EQ(client.right, 365);
    EXPECT_EQ(client.bottom, 168);
    // Zero only when both style bits are clear.
    EXPECT_FALSE(GetWindowLongPtrW(window, GWL_STYLE) & (WS_MAXIMIZEBOX | WS_THICKFRAME));
    const HWND button = Win32Window(*Form1->BitBtn1);
    RECT place;
    GetWindowRect(button, &place);
    // Maps the rectangle's two corners from screen to client coordinates.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, 16);
    EXPECT_EQ(place.top, 8);
    EXPECT_EQ(place.right - place.left, 329);
    EXPECT_EQ(place.bottom - place.top, 145);
    EXPECT_EQ(WindowDriver::Text(button), "&Close");
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)), sizeof font, &font);
    // Negative means character height, not cell height.
    EXPECT_EQ(font.lfHeight, -24);
}
