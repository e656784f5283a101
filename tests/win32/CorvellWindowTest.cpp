// Corvell's Win32 window, driven as a user would: keys, clicks, the save dialog and the message
// boxes, while the program's own entry function runs it.

#include "Corvell/Form.h"
#include "Corvell/Program.h"
#include "FileDialogs.h"
#include "Files/OutputFile.h"
#include "Platform/ParamStr.h"
#include "Platform/Resources.h"
#include "Platform/Win32/Native.h"
#include "Platform/WorkingFolder.h"
#include "Win32CorvellDriver.h"
#include "WindowDriver.h"
#include "tests/support/ClosingDuringARun.h"
#include "tests/support/ConversionErrorBehaviour.h"
#include "tests/support/EnterInABox.h"
#include "tests/support/ExistingOutputBehaviour.h"
#include "tests/support/GuiCases.h"
#include "tests/support/LayoutPlaces.h"
#include "tests/support/RunOutcomeBehaviour.h"
#include "tests/support/SaveDialogBehaviour.h"
#include "tests/support/SystemReasons.h"
#include "tests/support/TempFolder.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <array>

namespace {

const std::string kInsufficient = std::string("error: ") + kInsufficientInfo;
// The information box after a whole run of start to end into output, in the working folder.
std::string Finished(const std::filesystem::path& output, int start, int end) {
    return "information: " + FinishedBox(output, start, end);
}

HWND Of(const TControl* control) {
    return Win32Window(*control);
}

// The window class the Win32 backend makes for each component class of the layout.
std::string WindowClass(const std::string& componentClass) {
    const std::map<std::string, std::string> classes = {
        {"TGroupBox", "Button"}, {"TLabel", "Static"},  {"TSpeedButton", "Button"},
        {"TEdit", "Edit"},       {"TBitBtn", "Button"},
    };
    const auto found = classes.find(componentClass);
    return found == classes.end() ? componentClass : found->second;
}

// A control's place in the client area of the window.
RECT PlaceIn(HWND window, HWND control) {
    RECT place;
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

LONG_PTR Style(HWND window) {
    return GetWindowLongPtrW(window, GWL_STYLE);
}

LOGFONTW FontOf(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    return font;
}

std::pair<DWORD, DWORD> Selection(HWND edit) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

} // namespace

class CorvellWindow : public testing::Test {
  protected:
    TempFolder folder;
    WindowDriver driver;

    // Runs Corvell; script gets its window once shown and active. Corvell must return 0.
    void RunCorvell(const std::function<void(HWND window)>& script) {
        const int result = driver.Run(CorvellMain, [&](WindowDriver&) {
            const HWND window = driver.WaitForWindow(L"TForm1");
            if (!window)
                return;
            driver.Activate(window);
            script(window);
        });
        EXPECT_EQ(result, 0);
    }

    // Presses Process with Alt+P and returns the boxes it showed, each dismissed with OK.
    std::vector<std::string> PressProcess(std::size_t boxes) {
        driver.Key('P', {VK_MENU});
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < boxes; ++i) {
            const SeenBox box = driver.DismissBox();
            EXPECT_EQ(box.title, kBoxTitle);
            EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
            seen.push_back(box.icon + ": " + box.text);
        }
        return seen;
    }

    void Type(TEdit* box, const std::string& text) {
        Win32CorvellDriver::TypeInto(driver, Of(box), text);
    }

    void SetFocusTo(TControl* control) { Win32CorvellDriver::TabTo(driver, Of(control)); }
};

TEST_F(CorvellWindow, WindowMatchesTheLayout) {
    RunCorvell([&](HWND window) {
        EXPECT_EQ(WindowDriver::ClassOf(window), "TForm1");
        EXPECT_EQ(WindowDriver::Text(window), "Velmora");
        RECT client;
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, 448);
        EXPECT_EQ(client.bottom, 193);
        const LONG_PTR style = Style(window);
        EXPECT_TRUE(style & WS_SYSMENU);
        EXPECT_TRUE(style & WS_MINIMIZEBOX);
        EXPECT_FALSE(style & WS_MAXIMIZEBOX);
        EXPECT_FALSE(style & WS_THICKFRAME);
        EXPECT_NE(GetClassLongPtrW(window, GCLP_HICON), 0);
        // Centred on the work area.
        RECT frame;
        GetWindowRect(window, &frame);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
        EXPECT_LE(
            std::abs((frame.left + frame.right) - (monitor.rcWork.left + monitor.rcWork.right)), 2);
        EXPECT_LE(
            std::abs((frame.top + frame.bottom) - (monitor.rcWork.top + monitor.rcWork.bottom)), 2);

        // Each control where the window's layout places it, as a child window of the form's
        // window in its client area.
        std::map<std::string, TControl*> controls;
        for (TControl* control : Form1->ControlsInTabOrder())
            controls[control->Name()] = control;
        const std::vector<LayoutPlace> places = LayoutPlaces(LayoutResource("TFORM1"), "TFORM1");
        EXPECT_EQ(places.size(), controls.size());
        for (const LayoutPlace& expected : places) {
            SCOPED_TRACE(expected.name);
            ASSERT_TRUE(controls.count(expected.name));
            const HWND child = Of(controls[expected.name]);
            EXPECT_EQ(GetParent(child), window);
            EXPECT_EQ(WindowDriver::ClassOf(child), WindowClass(expected.className));
            EXPECT_EQ(WindowDriver::Text(child), expected.text);
            const RECT place = PlaceIn(window, child);
            EXPECT_EQ(place.left, expected.formLeft);
            EXPECT_EQ(place.top, expected.formTop);
            if (expected.className != "TLabel") { // labels size themselves to their caption
                EXPECT_EQ(place.right, expected.formLeft + expected.width);
                EXPECT_EQ(place.bottom, expected.formTop + expected.height);
            } else {
                EXPECT_GT(place.right - place.left, 20);
            }
            EXPECT_EQ(FontOf(child).lfHeight, -11);
        }
        EXPECT_EQ(Style(Of(Form1->ProcessButton)) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
        EXPECT_EQ(Style(Of(Form1->BitBtn2)) & BS_TYPEMASK, BS_PUSHBUTTON);
        for (TBitBtn* button : {Form1->ProcessButton, Form1->BitBtn2}) {
            BUTTON_IMAGELIST pictures{};
            SendMessageW(Of(button), BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&pictures));
            EXPECT_EQ(ImageList_GetImageCount(pictures.himl), 1);
        }
        EXPECT_EQ(Style(Of(Form1->SpeedButton3)) & (BS_TYPEMASK | WS_TABSTOP), BS_OWNERDRAW);
        EXPECT_EQ(Form1->SpeedButton3->Hint(), "Save|"); // stored; no tooltip is shown
        EXPECT_EQ(Form1->SaveDialog1->Options(), TOpenOptions{ofOverwritePrompt});
    });
}

// What a control shows that depends on the dots per inch: its place in the window, the height
// of its letters and the size of its picture (0 without one).
struct Scale {
    RECT place;
    LONG letters;
    int picture;
};

Scale ScaleOf(HWND window, HWND control) {
    BUTTON_IMAGELIST pictures{};
    SendMessageW(control, BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&pictures));
    int width = 0;
    int height = 0;
    if (pictures.himl)
        ImageList_GetIconSize(pictures.himl, &width, &height);
    return {PlaceIn(window, control), FontOf(control).lfHeight, width};
}

std::array<LONG, 6> Numbers(const Scale& scale) {
    const RECT& place = scale.place;
    return {place.left, place.top, place.right, place.bottom, scale.letters, scale.picture};
}

// Moved to a display of 144 dots per inch and back (WM_DPICHANGED, as Windows sends it): the
// window where Windows suggests, each control placed, lettered and pictured at the new scale,
// and back at 96 exactly as it was.
TEST_F(CorvellWindow, FollowsTheDisplaysDotsPerInch) {
    RunCorvell([&](HWND window) {
        const std::vector<TControl*> controls = {
            Form1->GroupBox2,     Form1->Label3,  Form1->SpeedButton3, Form1->Edit3,
            Form1->ProcessButton, Form1->BitBtn2, Form1->Edit1};
        std::vector<Scale> at96;
        for (TControl* control : controls)
            at96.push_back(ScaleOf(window, Of(control)));
        RECT frame;
        GetWindowRect(window, &frame);
        const RECT larger{frame.left, frame.top, frame.left + (frame.right - frame.left) * 3 / 2,
                          frame.top + (frame.bottom - frame.top) * 3 / 2};
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144),
                     reinterpret_cast<LPARAM>(&larger));
        RECT moved;
        GetWindowRect(window, &moved);
        EXPECT_EQ(std::make_pair(moved.left, moved.top), std::make_pair(larger.left, larger.top));
        EXPECT_EQ(std::make_pair(moved.right, moved.bottom),
                  std::make_pair(larger.right, larger.bottom));
        const auto times3Halves = [](LONG pixels) { return MulDiv(pixels, 3, 2); };
        for (std::size_t i = 0; i < controls.size(); ++i) {
            SCOPED_TRACE(controls[i]->Name());
            const Scale at144 = ScaleOf(window, Of(controls[i]));
            const RECT& place = at96[i].place;
            EXPECT_EQ(at144.place.left, times3Halves(place.left));
            EXPECT_EQ(at144.place.top, times3Halves(place.top));
            if (controls[i] == Form1->Label3) { // sized to its caption in the larger letters
                EXPECT_GT(at144.place.right - at144.place.left, place.right - place.left);
            } else {
                EXPECT_EQ(at144.place.right - at144.place.left,
                          times3Halves(place.right - place.left));
                EXPECT_EQ(at144.place.bottom - at144.place.top,
                          times3Halves(place.bottom - place.top));
            }
            EXPECT_EQ(at144.letters, -17);
            EXPECT_EQ(at144.picture, at96[i].picture ? 24 : 0);
        }
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&frame));
        GetWindowRect(window, &moved);
        EXPECT_EQ(std::make_pair(moved.right, moved.bottom),
                  std::make_pair(frame.right, frame.bottom));
        for (std::size_t i = 0; i < controls.size(); ++i)
            EXPECT_EQ(Numbers(ScaleOf(window, Of(controls[i]))), Numbers(at96[i]))
                << controls[i]->Name();
    });
}

TEST_F(CorvellWindow, TabFollowsTheTabOrderAndSelectsTheBoxes) {
    RunCorvell([&](HWND) {
        ASSERT_TRUE(driver.WaitForFocus(Of(Form1->Edit3)));
        EXPECT_EQ(Selection(Of(Form1->Edit3)), std::make_pair(DWORD{0}, DWORD{11}));
        for (TControl* next : std::vector<TControl*>{Form1->ProcessButton, Form1->BitBtn2,
                                                     Form1->Edit1, Form1->Edit2, Form1->Edit3}) {
            driver.Key(VK_TAB);
            ASSERT_TRUE(driver.WaitForFocus(Of(next))) << next->Name();
        }
        driver.Key(VK_TAB, {VK_SHIFT});
        ASSERT_TRUE(driver.WaitForFocus(Of(Form1->Edit2)));
        EXPECT_EQ(Selection(Of(Form1->Edit2)), std::make_pair(DWORD{0}, DWORD{2}));
        // The speed button takes no focus, not even from a click.
        driver.Click(Of(Form1->SpeedButton3));
        const HWND dialog = driver.WaitForWindow(L"#32770");
        driver.PressButton(dialog, IDCANCEL);
        EXPECT_TRUE(driver.WaitForFocus(Of(Form1->Edit2)));
    });
}

// As in a dialog: a push button with the focus is the default one, and with the focus in a
// box Process is again, frame included.
TEST_F(CorvellWindow, TheDefaultFrameFollowsTheFocus) {
    using Types = std::pair<LONG_PTR, LONG_PTR>; // of Process and Close
    const Types processDefault{BS_DEFPUSHBUTTON, BS_PUSHBUTTON};
    const Types closeDefault{BS_PUSHBUTTON, BS_DEFPUSHBUTTON};
    RunCorvell([&](HWND) {
        const HWND process = Of(Form1->ProcessButton);
        const HWND close = Of(Form1->BitBtn2);
        const auto types = [&] {
            return Types(Style(process) & BS_TYPEMASK, Style(close) & BS_TYPEMASK);
        };
        // The frame moves once the key has been handled: waits for it, then shows what is.
        const auto expectFrame = [&](const Types& expected, const std::string& focus) {
            driver.WaitUntil([&] { return types() == expected; }, "the default frame");
            EXPECT_EQ(types(), expected) << "focus on " << focus;
        };
        ASSERT_TRUE(driver.WaitForFocus(Of(Form1->Edit3)));
        expectFrame(processDefault, "Edit3");
        const std::vector<std::pair<TControl*, Types>> tabs = {
            {Form1->ProcessButton, processDefault}, {Form1->BitBtn2, closeDefault},
            {Form1->Edit1, processDefault},         {Form1->Edit2, processDefault},
            {Form1->Edit3, processDefault},         {Form1->ProcessButton, processDefault},
            {Form1->BitBtn2, closeDefault},         {Form1->Edit1, processDefault}};
        for (const auto& [next, expected] : tabs) {
            driver.Key(VK_TAB);
            ASSERT_TRUE(driver.WaitForFocus(Of(next))) << next->Name();
            expectFrame(expected, next->Name());
        }
        driver.Key(VK_TAB, {VK_SHIFT}); // back from the box onto Close
        ASSERT_TRUE(driver.WaitForFocus(close));
        expectFrame(closeDefault, "BitBtn2");
        // A click into a box gives the frame back to Process too.
        RECT place;
        GetWindowRect(Of(Form1->Edit2), &place);
        driver.ClickAt({place.right - 4, (place.top + place.bottom) / 2});
        ASSERT_TRUE(driver.WaitForFocus(Of(Form1->Edit2)));
        expectFrame(processDefault, "Edit2");
        EXPECT_EQ(Style(process), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON);
    });
}

TEST_F(CorvellWindow, TypingReplacesTheSelectedDefault) {
    RunCorvell([&](HWND) {
        ASSERT_TRUE(driver.WaitForFocus(Of(Form1->Edit3)));
        driver.Type("report.txt");
        EXPECT_TRUE(driver.WaitUntil([&] { return Form1->Edit3->Text() == "report.txt"; },
                                     "the typed name"));
    });
}

TEST_F(CorvellWindow, AClickPutsTheCaretWhereItLandsAndSelectsNothing) {
    RunCorvell([&](HWND) {
        const HWND box = Of(Form1->Edit2);
        RECT place;
        GetWindowRect(box, &place);
        driver.ClickAt({place.right - 4, (place.top + place.bottom) / 2}); // after the text
        ASSERT_TRUE(driver.WaitForFocus(box));
        EXPECT_EQ(Selection(box), std::make_pair(DWORD{2}, DWORD{2}));
    });
}

class EnterInEachBox : public CorvellWindow, public testing::WithParamInterface<const char*> {};

TEST_P(EnterInEachBox, PressesProcess) {
    std::vector<std::string> problems;
    RunCorvell([&](HWND window) {
        Win32CorvellDriver corvell(driver, window);
        problems = EnterInABox(corvell, ControlNamed(GetParam()));
    });
    EXPECT_EQ(problems, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Boxes, EnterInEachBox, testing::ValuesIn(kTextBoxes),
                         [](const auto& paramInfo) { return std::string(paramInfo.param); });

TEST_F(CorvellWindow, EscapeDoesNothingAltPPressesProcessAltCCloses) {
    RunCorvell([&](HWND window) {
        driver.Key(VK_ESCAPE);
        EXPECT_EQ(PressProcess(1), std::vector<std::string>{kInsufficient});
        EXPECT_TRUE(IsWindowVisible(window));
        driver.Activate(window);
        driver.Key('C', {VK_MENU});
        EXPECT_TRUE(driver.WaitUntil([&] { return !IsWindowVisible(window); }, "the close"));
    });
}

TEST_F(CorvellWindow, CloseBoxEndsTheProgram) {
    RunCorvell([&](HWND window) {
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_TRUE(driver.WaitUntil([&] { return !IsWindowVisible(window); }, "the close"));
    });
}

TEST_F(CorvellWindow, AltF4EndsTheProgram) {
    RunCorvell([&](HWND window) {
        driver.Key(VK_F4, {VK_MENU});
        EXPECT_TRUE(driver.WaitUntil([&] { return !IsWindowVisible(window); }, "the close"));
    });
}

TEST_F(CorvellWindow, GoodRunWritesTheReport) {
    WriteFile("4.txt", kRunFile);
    WriteFile("5.txt", kRunFile);
    RunCorvell([&](HWND) {
        Type(Form1->Edit3, "report.txt");
        Type(Form1->Edit1, "4");
        Type(Form1->Edit2, "5");
        EXPECT_EQ(PressProcess(1), std::vector<std::string>{Finished("report.txt", 4, 5)});
    });
    const std::string report = ReadFile("report.txt");
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 8);
    EXPECT_NE(report.find("               File 5"), std::string::npos);
    EXPECT_NE(report.find("\r\n"), std::string::npos); // text mode on Windows
}

class ClosingDuringARun : public CorvellWindow, public testing::WithParamInterface<CloseWay> {};

TEST_P(ClosingDuringARun, StopsTheRunAfterAWholeRow) {
    std::vector<std::string> problems;
    RunCorvell([&](HWND window) {
        Win32CorvellDriver corvell(driver, window);
        problems = CloseDuringALongRun(corvell, GetParam());
    });
    EXPECT_EQ(problems, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Closing, ClosingDuringARun, testing::ValuesIn(CloseWays()),
                         [](const testing::TestParamInfo<CloseWay>& tested) {
                             return tested.param.name;
                         });

// After a run the caption, the inputs and the focus are as they were.
TEST_F(CorvellWindow, ARunGivesTheWindowBack) {
    RunCorvell([&](HWND window) {
        Type(Form1->Edit3, "report.txt");
        Type(Form1->Edit2, "300");
        Type(Form1->Edit1, "1");
        driver.Key(VK_RETURN);
        EXPECT_EQ(driver.DismissBox().icon, "error"); // the missing run files
        EXPECT_EQ(driver.DismissBox().text, FinishedBox("report.txt", 1, 300));
        EXPECT_EQ(WindowDriver::Text(window), kBoxTitle);
        for (TControl* input :
             std::initializer_list<TControl*>{Form1->Edit3, Form1->Edit1, Form1->Edit2,
                                              Form1->ProcessButton, Form1->SpeedButton3})
            EXPECT_TRUE(IsWindowEnabled(Of(input))) << input->Name();
        EXPECT_TRUE(driver.WaitForFocus(Of(Form1->Edit1)));
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    EXPECT_EQ(WholeRows(FromNative(ReadFile("report.txt"))), 300);
}

TEST_F(CorvellWindow, MissingRunFilesAreListedBeforeTheOutcome) {
    RunCorvell([&](HWND) {
        Type(Form1->Edit3, "report.txt");
        EXPECT_EQ(PressProcess(2),
                  (std::vector<std::string>{"error: " + Missing90Box(folder.Path()),
                                            "warning: " + FinishedBox("report.txt", 90, 90)}));
    });
}

class UnwritableReport : public CorvellWindow,
                         public testing::WithParamInterface<UnwritableReportCase> {};

// The box names the report by its full path and says why it could not be written.
TEST_P(UnwritableReport, IsNamedWithTheReason) {
    if (GetParam().skip)
        GTEST_SKIP() << GetParam().skip;
    WriteFile("90.txt", kRunFile);
    RunCorvell([&](HWND) {
        Type(Form1->Edit3, GetParam().output);
        EXPECT_EQ(PressProcess(1), std::vector<std::string>{
                                       "error: " + UnwritableReportBox(GetParam(), folder.Path())});
    });
}

INSTANTIATE_TEST_SUITE_P(Boxes, UnwritableReport, testing::ValuesIn(kUnwritableReportCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A report that another run of ours is writing, which Windows lets others read but not write:
// the box says so, and nothing is written.
TEST_F(CorvellWindow, AReportThatAnotherRunWritesIsRefused) {
    WriteFile("90.txt", kRunFile);
    WriteFile("report.txt", kOldReport);
    TOutputFile other;
    ASSERT_EQ(other.Open("report.txt"), TOutputFile::Opening::Opened);
    RunCorvell([&](HWND) {
        Type(Form1->Edit3, "report.txt");
        EXPECT_EQ(PressProcess(1),
                  std::vector<std::string>{"error: " + ReportHeldBox("report.txt")});
    });
    EXPECT_EQ(ReadFile("report.txt"), kOldReport);
}

class ExistingOutput
    : public CorvellWindow,
      public testing::WithParamInterface<std::tuple<ExistingOutputCase, ReplaceAnswer>> {};

TEST_P(ExistingOutput, IsReplacedOnlyWhenAReportOrTheUserSaysYes) {
    const auto& [existing, answer] = GetParam();
    if (!existing.asked && answer.answer != CorvellDriver::Answer::Yes)
        GTEST_SKIP() << "no question is asked, so there is no answer to give";
    std::vector<std::string> problems;
    RunCorvell([&](HWND window) {
        Win32CorvellDriver corvell(driver, window);
        problems = ProcessOverAnExistingFile(corvell, existing, answer.answer);
    });
    EXPECT_EQ(problems, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Boxes, ExistingOutput,
                         testing::Combine(testing::ValuesIn(kExistingOutputCases),
                                          testing::ValuesIn(kReplaceAnswers)),
                         [](const auto& paramInfo) {
                             return std::string(std::get<0>(paramInfo.param).name) +
                                    std::get<1>(paramInfo.param).name;
                         });

class ConversionError : public CorvellWindow, public testing::WithParamInterface<ConversionCase> {};

TEST_P(ConversionError, IsShownInTheStandardErrorBox) {
    std::vector<std::string> problems;
    RunCorvell([&](HWND window) {
        Win32CorvellDriver corvell(driver, window);
        problems = ProcessWithIndexesNotIntegers(corvell, GetParam());
    });
    EXPECT_EQ(problems, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Boxes, ConversionError, testing::ValuesIn(kConversionCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(CorvellWindow, AnOutputFileEndingInCsvGetsACsvReport) {
    WriteFile("90.txt", kRunFile);
    RunCorvell([&](HWND) {
        Type(Form1->Edit3, "Report.CSV");
        EXPECT_EQ(PressProcess(1), std::vector<std::string>{Finished("Report.CSV", 90, 90)});
    });
    const std::string report = ReadFile("Report.CSV");
    EXPECT_EQ(report.substr(0, kCsvReportStart.size()), kCsvReportStart);
    EXPECT_EQ(report.substr(report.size() - kCsvRow90.size()), kCsvRow90);
}

// A workbook in a folder and of a name beyond ASCII, which the library opens as UTF-8: written,
// then known as ours and replaced without a question.
TEST_F(CorvellWindow, AnOutputFileEndingInXlsxGetsAWorkbook) {
    WriteFile("90.txt", kRunFile);
    std::filesystem::create_directory(u8"\u6570\u636e");
    const std::u8string name = u8"\u6570\u636e\\Donn\u00e9es \u0394\u03b5.XLSX";
    RunCorvell([&](HWND) {
        Type(Form1->Edit3, std::string(name.begin(), name.end()));
        for (int run = 0; run < 2; ++run) {
            EXPECT_EQ(PressProcess(1),
                      std::vector<std::string>{Finished(std::filesystem::path(name), 90, 90)});
            EXPECT_EQ(ReadFile(std::filesystem::path(name)).substr(0, 4),
                      std::string("PK\x03\x04", 4));
        }
    });
}

// A drop from Explorer: WM_DROPFILES with the paths in the memory it hands over.
void DropOn(HWND window, const std::filesystem::path& path) {
    const std::wstring name = path.native();
    const std::size_t bytes = sizeof(DROPFILES) + (name.size() + 2) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    std::copy(name.begin(), name.end(),
              reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(files) + sizeof(DROPFILES)));
    GlobalUnlock(memory);
    PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

// A folder, or a run file in it, dropped on the window becomes the working folder; one that
// is no folder to work in is refused in a box.
TEST_F(CorvellWindow, AFolderDroppedOnTheWindowBecomesTheWorkingFolder) {
    const std::filesystem::path dropped = folder.Path() / "dropped";
    std::filesystem::create_directory(dropped);
    WriteFile(dropped / "90.txt", kRunFile);
    RunCorvell([&](HWND window) {
        for (const std::filesystem::path& path : {dropped, dropped / "90.txt"}) {
            std::filesystem::current_path(folder.Path());
            DropOn(window, path);
            EXPECT_TRUE(driver.WaitUntil(
                [&] {
                    return std::filesystem::equivalent(std::filesystem::current_path(), dropped);
                },
                "the working folder to change"));
        }
        Type(Form1->Edit3, "report.txt");
        EXPECT_EQ(PressProcess(1), std::vector<std::string>{Finished("report.txt", 90, 90)});
        DropOn(window, folder.Path() / "missing");
        EXPECT_EQ(driver.DismissBox().text, "Unable to work in the folder given.\n" +
                                                Utf8(folder.Path() / "missing") +
                                                ": no such folder");
    });
    EXPECT_NE(ReadFile(dropped / "report.txt").find("File 90"), std::string::npos);
}

TEST_F(CorvellWindow, SaveDialogOpensFreshAndCancelKeepsTheBox) {
    RunCorvell([&](HWND) {
        for (int opening = 0; opening < 2; ++opening) {
            SCOPED_TRACE(opening);
            driver.Click(Of(Form1->SpeedButton3));
            const HWND dialog = driver.WaitForWindow(L"#32770");
            ASSERT_TRUE(dialog);
            EXPECT_EQ(WindowDriver::Text(NameField(dialog)), " ");
            const HWND filters = FilterList(dialog);
            EXPECT_EQ(SendMessageW(filters, CB_GETCURSEL, 0, 0), 0);
            EXPECT_EQ(FilterEntries(filters),
                      (std::vector<std::string>{
                          "Output file (*.txt)", "All files (*.*) ", "Excel workbook (*.xlsx)",
                          "CSV for spreadsheets (*.csv)", "Tab-separated text (*.tsv)"}));
            SendMessageW(filters, CB_SETCURSEL, 1, 0); // which must not stay
            driver.PressButton(dialog, IDCANCEL);
            EXPECT_EQ(Form1->Edit3->Text(), "output file");
        }
    });
}

class NamePicked : public CorvellWindow, public testing::WithParamInterface<SaveDialogCase> {};

TEST_P(NamePicked, InTheSaveDialogIsTheFileWritten) {
    std::vector<std::string> problems;
    RunCorvell([&](HWND window) {
        Win32CorvellDriver corvell(driver, window);
        problems = SaveInTheDialog(corvell, GetParam());
    });
    EXPECT_EQ(problems, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(SaveDialog, NamePicked, testing::ValuesIn(kSaveDialogCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// In a folder whose name is not ASCII: narrow names are UTF-8 all the way to the report.
TEST_F(CorvellWindow, SavedFileSetsTheBoxAndTheWorkingFolder) {
    const std::filesystem::path other = folder.Path() / std::filesystem::path(u8"other-é");
    std::filesystem::create_directory(other);
    WriteFile(other / "existing.txt", "old");
    RunCorvell([&](HWND window) {
        driver.Click(Of(Form1->SpeedButton3));
        const HWND dialog = driver.WaitForWindow(L"#32770");
        ASSERT_TRUE(dialog);
        // The user pastes the full path into the name field and presses Save.
        WindowDriver::SetText(NameField(dialog), Narrow((other / "existing.txt").wstring()));
        PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        const SeenBox prompt = driver.WaitForBox(); // the overwrite prompt
        EXPECT_EQ(prompt.buttons, (std::vector<std::string>{"&Yes", "&No"}));
        driver.PressButton(prompt.window, IDYES);
        ASSERT_TRUE(driver.WaitUntil([&] { return IsWindow(dialog) == FALSE; }, "the dialog"));
        ASSERT_TRUE(driver.WaitUntil([&] { return Form1->Edit3->Text() != "output file"; },
                                     "the chosen name"));
        EXPECT_TRUE(
            std::filesystem::equivalent(Wide(Form1->Edit3->Text()), other / "existing.txt"));
        EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), other));
        // The next run reads its run files in that folder; the file, which is not a peak
        // report, is replaced only after Corvell's own question too.
        WriteFile(other / "90.txt", kRunFile);
        Win32CorvellDriver corvell(driver, window);
        corvell.Press(CorvellDriver::Key::AltP);
        const auto no = corvell.AnswerQuestion(CorvellDriver::Answer::Enter); // No, the default
        ASSERT_TRUE(no);
        EXPECT_EQ(no->icon + ": " + no->text, "question: " + ReplaceQuestion("existing.txt"));
        EXPECT_EQ(ReadFile(other / "existing.txt"), "old");
        corvell.Press(CorvellDriver::Key::AltP);
        ASSERT_TRUE(corvell.AnswerQuestion(CorvellDriver::Answer::Yes));
        EXPECT_EQ(driver.DismissBox().text, FinishedBox("existing.txt", 90, 90));
        // And a run file missing there is named with that folder.
        Type(Form1->Edit2, "91");
        EXPECT_EQ(
            PressProcess(2),
            (std::vector<std::string>{
                "error: " + MissingRunFilesBox(other, "91.txt: cannot be opened: " + NoSuchFile(),
                                               "1 of 2 run files were missing or incomplete"),
                Finished("existing.txt", 90, 91)}));
    });
    EXPECT_NE(ReadFile(other / "existing.txt").find("File 90"), std::string::npos);
}

// Picks typed in the save dialog: written into its name field after the blank it opens with,
// and saved.
void PickInTheSaveDialog(WindowDriver& driver, const std::string& typed) {
    driver.Click(Of(Form1->SpeedButton3));
    const HWND dialog = driver.WaitForWindow(L"#32770");
    ASSERT_TRUE(dialog);
    const HWND name = NameField(dialog);
    WindowDriver::SetText(name, WindowDriver::Text(name) + typed);
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(driver.WaitUntil([&] { return IsWindow(dialog) == FALSE; }, "the dialog"));
}

// The blank that the dialog's name field opens with, and blanks typed around the name, are not
// part of the name taken.
TEST_F(CorvellWindow, BlanksAroundTheNamePickedAreDropped) {
    WriteFile("90.txt", kRunFile);
    RunCorvell([&](HWND window) {
        for (const std::string typed : {"report.txt", "report.txt  ", "my report.txt "}) {
            SCOPED_TRACE(typed);
            const std::string name = typed.substr(0, typed.find_last_not_of(' ') + 1);
            PickInTheSaveDialog(driver, typed);
            // Alt+P goes to the window in front: the window, once the dialog has given it back.
            ASSERT_TRUE(driver.WaitUntil([&] { return GetForegroundWindow() == window; },
                                         "the window in front again"));
            EXPECT_EQ(Form1->Edit3->Text(), FullPathOf(name));
            EXPECT_EQ(PressProcess(1), std::vector<std::string>{Finished(name, 90, 90)});
            EXPECT_NE(ReadFile(name).find("File 90"), std::string::npos);
            std::filesystem::remove(name); // else the dialog asks about it for the next name
        }
    });
}

TEST_F(CorvellWindow, StartAboveEndWritesNothing) {
    std::vector<std::string> problems;
    RunCorvell([&](HWND window) {
        Win32CorvellDriver corvell(driver, window);
        problems = ProcessWithStartAboveEnd(corvell);
    });
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(CorvellWindow, EveryRunFileMissingIsAWarning) {
    std::vector<std::string> problems;
    RunCorvell([&](HWND window) {
        Win32CorvellDriver corvell(driver, window);
        problems = ProcessWithEveryRunFileMissing(corvell);
    });
    EXPECT_EQ(problems, std::vector<std::string>{});
}

// The command that lists every problem, given to cmd as it stands in the box, from another
// folder, in a folder whose name holds what cmd reads: it writes the same report, and lists the
// problems. No Windows name holds a double quote; and Wine's cmd, unlike Windows', expands a
// variable between escaped percent signs, so the name holds a percent sign but no variable.
TEST_F(CorvellWindow, TheListingCommandRunsAsItStands) {
    const std::filesystem::path awkward =
        folder.Path() / std::filesystem::path(u8"Lauf 12 100% 'a' & (b) ^ é");
    std::filesystem::create_directory(awkward);
    std::filesystem::current_path(awkward);
    for (int index = 2; index <= 50; index += 2)
        WriteFile(std::to_string(index) + ".txt", kRunFile);
    std::string command;
    RunCorvell([&](HWND) {
        Type(Form1->Edit3, "report.txt");
        Type(Form1->Edit1, "1");
        Type(Form1->Edit2, "50");
        const std::vector<std::string> boxes = PressProcess(2);
        const std::size_t start = boxes[0].find("more; ") + 6;
        const std::size_t end = boxes[0].find(" lists them all");
        ASSERT_NE(end, std::string::npos);
        command = boxes[0].substr(start, end - start);
    });
    ASSERT_EQ(command.substr(0, 11), "velmora -C ");
    const std::string written = ReadFile("report.txt");
    std::filesystem::remove("report.txt");
    std::filesystem::current_path(folder.Path());
    std::wstring path = std::filesystem::path(VELMORA_PROGRAM_DIR).make_preferred().wstring();
    path += L";" + Wide(std::getenv("PATH") ? std::getenv("PATH") : "");
    SetEnvironmentVariableW(L"PATH", path.c_str());
    const std::wstring line = Wide(command) + L" 2>errors.txt";
    EXPECT_EQ(_wsystem(line.c_str()), 1) << command;
    EXPECT_EQ(ReadFile(awkward / "report.txt"), written);
    EXPECT_NE(ReadFile("errors.txt").find("25 of 50 run files were missing or incomplete"),
              std::string::npos);
}

class CorvellFolderArgument : public CorvellWindow,
                              public testing::WithParamInterface<FolderArgumentCase> {};

// The folder given is the working folder while the window is up, where the run files are looked
// up; a folder that is none gets the standard error box, and no window is made.
TEST_P(CorvellFolderArgument, IsWorkedInOrRefusedWithTheErrorBox) {
    const FolderArgumentCase& c = GetParam();
    std::filesystem::create_directory("data");
    const std::filesystem::path start = std::filesystem::current_path();
    SetParams({"Corvell", c.argument});
    if (*c.worksIn) {
        std::filesystem::path workingFolder;
        std::string indices;
        RunCorvell([&](HWND) {
            workingFolder = std::filesystem::current_path();
            indices = Form1->Edit1->Text() + " " + Form1->Edit2->Text();
        });
        EXPECT_TRUE(std::filesystem::equivalent(workingFolder, start / c.worksIn));
        EXPECT_EQ(indices, std::string(c.indices) + " " + c.indices);
        return;
    }
    SeenBox box;
    const int result = driver.Run(CorvellMain, [&](WindowDriver&) { box = driver.DismissBox(); });
    EXPECT_EQ(result, kExitNothingDone);
    EXPECT_EQ(box.icon + ": " + box.text, "error: " + MissingFolderBox());
    EXPECT_EQ(box.title, kBoxTitle);
    EXPECT_FALSE(Form1);
    EXPECT_EQ(std::filesystem::current_path(), start);
}

INSTANTIATE_TEST_SUITE_P(CorvellWindow, CorvellFolderArgument,
                         testing::ValuesIn(kCorvellFolderCases),
                         [](const testing::TestParamInfo<FolderArgumentCase>& tested) {
                             return tested.param.name;
                         });
