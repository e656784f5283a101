// Corvell.exe driven from outside: its window as laid out, the keyboard, the boxes, the save
// dialog and the report, and status 0 on every way out; the folder it is given, or the standard
// error box and status 2 when that is none.

#include "OutsideCorvellDriver.h"
#include "ProgramDriver.h"
#include "tests/support/ClosingDuringARun.h"
#include "tests/support/ConversionErrorBehaviour.h"
#include "tests/support/EnterInABox.h"
#include "tests/support/ExistingOutputBehaviour.h"
#include "tests/support/GuiCases.h"
#include "tests/support/NamesBeyondAscii.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/RunOutcomeBehaviour.h"
#include "tests/support/SaveDialogBehaviour.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

namespace fs = std::filesystem;
using namespace driver;

// A run file whose peaks have decimals and exponents.
const std::string kDecimalsRunFile = "header\n1 2.5 123.456789\n2 10 0.5\n3 -0.5 1.5e6\n4 0.1 42\n"
                                     "5 7 1e-4\n6 33.3333333 0.75\n7 8 9\n8 1.0 2.50\n";

// Corvell started in the current folder, its window found and in the foreground.
class CorvellRun : public testing::Test {
  protected:
    // With no buffer, GetEnvironmentVariableW returns the size needed, so 0 means that the
    // variable is not set. A skip in SetUp also keeps the test body from running.
    void SetUp() override {
        if (GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0)
            GTEST_SKIP() << "no X display (DISPLAY) for Wine's windows";
        Start();
    }

    // Fills program, form and the control handles that the other helpers use, so it has to run
    // before them. Files the program needs at startup must exist before this call.
    void Start(const std::vector<std::string>& arguments = {}) {
        program = std::make_unique<Program>(ProgramUnderTest(CORVELL_EXE), arguments);
        ASSERT_TRUE(program->Started()) << ProgramUnderTest(CORVELL_EXE);
        form = WaitForWindow(program->Id(), "");
        ASSERT_TRUE(form) << "no window";
        FindControls();
        // PressKeys sends keys to the active window, and the change of foreground window takes
        // time; without the wait the first keys could go elsewhere.
        SetForegroundWindow(form);
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == form; }));
    }

    // The controls by what they show: buttons by caption, boxes from top to bottom.
    void FindControls() {
        // Children are not listed by their place on the window, so the boxes are gathered first
        // and sorted afterwards. Group boxes are of the class Button too: a button that is neither
        // Process nor Close and has a caption is taken as a group box, and the one without a
        // caption is the save button.
        std::vector<HWND> edits;
        for (HWND child : ChildrenOf(form)) {
            const std::string text = TextOf(child);
            if (ClassOf(child) == "Edit")
                edits.push_back(child);
            else if (ClassOf(child) != "Button")
                labels.push_back(child);
            else if (text == "&Process")
                process = child;
            else if (text == "&Close")
                close = child;
            else if (text.empty())
                save = child;
            else
                groups.push_back(child);
        }
        // The three indexes below rely on this count; a fatal failure returns before they are
        // used.
        ASSERT_EQ(edits.size(), 3u);
        std::sort(edits.begin(), edits.end(),
                  [](HWND a, HWND b) { return PlaceOf(a).top < PlaceOf(b).top; });
        // The numbers in the names do not follow the layout: edit3 is the topmost box (top 34 in
        // the layout test), then edit1 (100) for the start index and edit2 (124) for the end
        // index.
        edit3 = edits[0];
        edit1 = edits[1];
        edit2 = edits[2];
        ASSERT_TRUE(process && close && save);
    }

    // The box the window shows next: its title and text checked, then dismissed with OK.
    void ExpectBox(const std::string& text) {
        HWND box = WaitForBox(program->Id());
        ASSERT_TRUE(box) << "no box for \"" << text << "\"";
        EXPECT_EQ(TextOf(box), kBoxTitle);
        EXPECT_EQ(BoxText(box), text);
        PressOk(box);
        // The box has to be gone before the caller looks for another one, or the next search could
        // find this one again.
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
        // Keys go to the active window: the next ones only once the window is that again.
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == form; }));
    }

    // The window as the behaviours of every target drive it.
    OutsideCorvellDriver Corvell() const {
        // Takes the handles as they are now, so it is called after Start has found them, and a new
        // Start calls for a new driver.
        return OutsideCorvellDriver(
            {program->Id(), form, {edit3, edit1, edit2, process, save, close}});
    }

    // Ended gives -1 for a program still running, so a window that fails to close is caught here
    // as well as a bad status.
    void ExpectEndsWithStatus0() { EXPECT_EQ(program->Ended(), 0); }

    // The path of a file of the current folder as Windows names it.
    static std::string WindowsPath(const fs::path& name) {
        // fs::absolute works from the test's own current folder and does not need the file to
        // exist, so a report can be named before it is written.
        return Narrow(fs::absolute(name).wstring());
    }

    // Declared before program: it is made before the program starts, and destroyed after it,
    // because members go in reverse order. Swapping the two would take the folder away while the
    // program may still be using it.
    TempFolder folder;
    std::unique_ptr<Program> program;
    HWND form = nullptr;
    HWND edit1 = nullptr, edit2 = nullptr, edit3 = nullptr;
    HWND process = nullptr, close = nullptr, save = nullptr;
    std::vector<HWND> groups, labels;
};

// Takes its own copy of the handles, so sorting leaves the fixture's groups and labels in the
// order found.
std::vector<std::string> CaptionsFromTop(std::vector<HWND> controls) {
    std::sort(controls.begin(), controls.end(),
              [](HWND a, HWND b) { return PlaceOf(a).top < PlaceOf(b).top; });
    std::vector<std::string> captions;
    for (HWND control : controls)
        captions.push_back(TextOf(control));
    return captions;
}

TEST_F(CorvellRun, OpensWithTheLayout) {
    EXPECT_EQ(TextOf(form), "Velmora");
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    RECT client{};
    GetClientRect(form, &client);
    EXPECT_EQ(client.right, 448);
    EXPECT_EQ(client.bottom, 193);
    const LONG_PTR style = GetWindowLongPtrW(form, GWL_STYLE);
    // A caption with a system menu and a minimize box, but no maximize box and no sizing border:
    // the user cannot resize the window.
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);

    RECT work{}, window{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(form, &window);
    // left + right is twice the centre, so comparing sums avoids halving odd numbers. A difference
    // of 2 lets the centre be one pixel off, as rounding may leave it.
    EXPECT_NEAR(window.left + window.right, work.left + work.right, 2);
    EXPECT_NEAR(window.top + window.bottom, work.top + work.bottom, 2);

    // Size is kept instead of the right and bottom edges: a RECT's right edge lies just past the
    // last pixel, so edit3 from 115 to 380 is 265 wide.
    struct Place {
        HWND control;
        LONG left, top, width, height;
    };
    for (const Place& place : {Place{edit3, 115, 34, 265, 21}, Place{edit1, 176, 100, 65, 21},
                               Place{edit2, 176, 124, 65, 21}, Place{process, 312, 96, 99, 25},
                               Place{close, 312, 144, 99, 25}, Place{save, 397, 36, 17, 17}}) {
        const RECT rect = PlaceOf(place.control);
        EXPECT_EQ(rect.left, place.left) << TextOf(place.control);
        EXPECT_EQ(rect.top, place.top) << TextOf(place.control);
        EXPECT_EQ(rect.right - rect.left, place.width) << TextOf(place.control);
        EXPECT_EQ(rect.bottom - rect.top, place.height) << TextOf(place.control);
    }
    EXPECT_EQ(CaptionsFromTop(groups), (std::vector<std::string>{"File Information", "Run Info"}));
    EXPECT_EQ(
        CaptionsFromTop(labels),
        (std::vector<std::string>{"Output file", "Start index (integer)", "End index (integer)"}));

    EXPECT_EQ(TextOf(edit3), "output file");
    EXPECT_EQ(TextOf(edit1), "90");
    EXPECT_EQ(TextOf(edit2), "90");
    EXPECT_EQ(FocusOf(form), edit3);
    // Started at values other than the expected 0 and 11, so that a message which fills in nothing
    // fails the checks. Windows carries the two pointers of EM_GETSEL across to the other process.
    DWORD start = 1, end = 0;
    SendMessageW(edit3, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u); // the text is selected, ready to be typed over
    // "output file" is 11 characters long, so 0 to 11 covers the whole text.
    EXPECT_EQ(end, 11u);

    // Posted, not sent, so the test does not hang on the program's handling of the close; Ended
    // does the waiting.
    PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0); // the close box
    ExpectEndsWithStatus0();
}

TEST_F(CorvellRun, TabFollowsTheLayoutsOrder) {
    // The window opens with the focus in edit3, so five Tabs go once round and end there again.
    // The save button is not a stop on the way.
    for (HWND next : {process, close, edit1, edit2, edit3}) {
        PressKeys({VK_TAB});
        // Keys are handled some time after they are sent, so the focus is waited for after each
        // Tab; otherwise a slow step could be mistaken for a wrong order.
        EXPECT_TRUE(WaitUntil([&] { return FocusOf(form) == next; }, 2s)) << TextOf(next);
    }
    PressKeys({VK_SHIFT, VK_TAB});
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(form) == edit2; }, 2s));
    // VK_MENU is the Alt key, so this presses the button captioned "&Close".
    PressKeys({VK_MENU, 'C'});
    ExpectEndsWithStatus0();
}

TEST_F(CorvellRun, EnterInEveryBoxPressesProcess) {
    OutsideCorvellDriver corvell = Corvell();
    // The boxes are tried one after another in the same program, so each try also shows that the
    // one before gave the window back. The helper returns a list of problems, and an empty list
    // means success.
    for (const char* box : kTextBoxes)
        EXPECT_EQ(EnterInABox(corvell, ControlNamed(box)), std::vector<std::string>{}) << box;
    EXPECT_TRUE(fs::is_empty(folder.Path())); // no file was read or written
    PressKeys({VK_MENU, 'C'});
    ExpectEndsWithStatus0();
}

TEST_F(CorvellRun, AltPPressesProcessEscapeDoesNothingAltF4Ends) {
    // The boxes still hold their opening texts, and Process answers those with the
    // insufficient-information box.
    PressKeys({VK_MENU, 'P'});
    ExpectBox(kInsufficientInfo);
    PressKeys({VK_ESCAPE});
    // Keys are handled in order: once the Tab after it has moved the focus, Escape has been
    // handled, and any box it opened would be there now.
    const HWND before = FocusOf(form);
    PressKeys({VK_TAB});
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(form) != before; }));
    // A timeout of 0 looks without waiting; the Tab handled just before makes that enough.
    EXPECT_FALSE(WaitForBox(program->Id(), 0ms));
    EXPECT_TRUE(program->Running());
    EXPECT_TRUE(IsWindowVisible(form));
    PressKeys({VK_MENU, VK_F4});
    ExpectEndsWithStatus0();
}

// CorvellRun already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class CorvellRunClosing : public CorvellRun, public testing::WithParamInterface<CloseWay> {};

// Watched from outside, and the program ends with 0 after the box.
TEST_P(CorvellRunClosing, StopsALongRunAfterAWholeRow) {
    // The driver works from window handles and the process id, which lets the same behaviour check
    // run against a separate process.
    OutsideCorvellDriver corvell = Corvell();
    EXPECT_EQ(CloseDuringALongRun(corvell, GetParam()), std::vector<std::string>{});
    ExpectEndsWithStatus0();
}

INSTANTIATE_TEST_SUITE_P(ClosingDuringARun, CorvellRunClosing, testing::ValuesIn(CloseWays()),
                         [](const testing::TestParamInfo<CloseWay>& tested) {
                             return tested.param.name;
                         });

TEST_F(CorvellRun, AGoodRunWritesTheReportWithCrLf) {
    // Both index boxes open with 90, so a run with the indexes left alone reads just 90.txt.
    WriteFile("90.txt", kDecimalsRunFile);
    SetTextOf(edit3, "report.txt");
    Click(process);
    ExpectBox(FinishedBox("report.txt", 90, 90));
    const std::string report = ReadFile("report.txt");
    // The \r\n pairs are part of what is checked: the comparison fails if the report has bare line
    // feeds.
    const std::string title = "*****     Output HPLC Data      *****\r\n\r\n"
                              "Start File Index:   90\r\nEnd File Index:     90\r\n\r\n";
    EXPECT_EQ(report.substr(0, title.size()), title);
    const std::size_t row = report.find("              File 90");
    ASSERT_NE(row, std::string::npos) << report;
    // The text searched for is 21 characters long, 14 blanks and "File 90", so row + 21 is where
    // the values begin. They stand right-aligned in columns of 20, and 123.456789 is rounded to
    // six significant digits: 123.457.
    EXPECT_EQ(report.substr(row + 21, 40), "                 2.5             123.457");
    // One column of 20 and the line break make 22. The last peak's 2.50 is written without its
    // trailing zero, and nothing follows it but the line end.
    EXPECT_EQ(report.substr(report.size() - 22), "                 2.5\r\n");
    Click(close);
    ExpectEndsWithStatus0();
}

class CorvellRunConversion : public CorvellRun,
                             public testing::WithParamInterface<ConversionCase> {};

// Closing afterwards with status 0 shows that the error box is not the end of the program: the
// window still takes clicks.
TEST_P(CorvellRunConversion, ShowsTheErrorInTheStandardErrorBox) {
    OutsideCorvellDriver corvell = Corvell();
    EXPECT_EQ(ProcessWithIndexesNotIntegers(corvell, GetParam()), std::vector<std::string>{});
    Click(close);
    ExpectEndsWithStatus0();
}

INSTANTIATE_TEST_SUITE_P(Boxes, CorvellRunConversion, testing::ValuesIn(kConversionCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

class CorvellRunExistingOutput
    : public CorvellRun,
      public testing::WithParamInterface<std::tuple<ExistingOutputCase, ReplaceAnswer>> {};

TEST_P(CorvellRunExistingOutput, IsReplacedOnlyWhenAReportOrTheUserSaysYes) {
    const auto& [existing, answer] = GetParam();
    // Combine pairs every file case with every answer. Where no question comes up, the answers
    // would repeat the same run, so the Yes pairing stands for them and the others are skipped.
    if (!existing.asked && answer.answer != CorvellDriver::Answer::Yes)
        GTEST_SKIP() << "no question is asked, so there is no answer to give";
    OutsideCorvellDriver corvell = Corvell();
    EXPECT_EQ(ProcessOverAnExistingFile(corvell, existing, answer.answer),
              std::vector<std::string>{});
    Click(close);
    ExpectEndsWithStatus0();
}

INSTANTIATE_TEST_SUITE_P(Boxes, CorvellRunExistingOutput,
                         testing::Combine(testing::ValuesIn(kExistingOutputCases),
                                          testing::ValuesIn(kReplaceAnswers)),
                         [](const auto& paramInfo) {
                             // Both parts are needed for a unique name, because each file case
                             // comes back once per answer.
                             return std::string(std::get<0>(paramInfo.param).name) +
                                    std::get<1>(paramInfo.param).name;
                         });

class CorvellRunSaveDialog : public CorvellRun,
                             public testing::WithParamInterface<SaveDialogCase> {};

// The name goes in through the dialog and not the box, so this covers the way from the dialog to
// the file on disk.
TEST_P(CorvellRunSaveDialog, NamePickedIsTheFileWritten) {
    OutsideCorvellDriver corvell = Corvell();
    EXPECT_EQ(SaveInTheDialog(corvell, GetParam()), std::vector<std::string>{});
    Click(close);
    ExpectEndsWithStatus0();
}

INSTANTIATE_TEST_SUITE_P(Boxes, CorvellRunSaveDialog, testing::ValuesIn(kSaveDialogCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(CorvellRun, SaveDialogFillsTheBoxAndItsFolderBecomesTheWorkingFolder) {
    fs::create_directory("runs");
    WriteFile("runs/90.txt", kDecimalsRunFile);
    // A full path, so it means the same file to the test and to the program even after the program
    // has changed its working folder.
    const std::string report = WindowsPath("runs/report.txt");

    Click(save);
    HWND dialog = WaitForBox(program->Id());
    ASSERT_TRUE(dialog);
    // The name field opens with a single blank. SetTextOf below replaces it, so the path entered
    // does not begin with one.
    EXPECT_EQ(TextOf(NameBox(dialog)), " ");
    EXPECT_EQ(FilterOf(dialog), "Output file (*.txt)");
    Click(ButtonOf(dialog, "Cancel"));
    // The dialog has to be gone before the box is read and before save is clicked again, or the
    // next search could return the old dialog.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    EXPECT_EQ(TextOf(edit3), "output file");

    Click(save);
    dialog = WaitForBox(program->Id());
    ASSERT_TRUE(dialog);
    // The dialog accepts a full path in its name field, which picks the folder and the file in one
    // step.
    SetTextOf(NameBox(dialog), report);
    Click(GetDlgItem(dialog, IDOK));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    EXPECT_EQ(TextOf(edit3), report);
    Click(process);
    // The box gives the report's full path and the folder the run files came from, so it shows
    // that the working folder moved to runs.
    ExpectBox(std::string(kFinishedProcessing) + "\n" + report + ": run 90, read from " +
              WindowsPath("runs"));
    // The run file was found in the dialog's folder, not in the one the program started in.
    EXPECT_NE(ReadFile("runs/report.txt").find("File 90                 2.5"), std::string::npos);

    Click(save); // the file exists now: the dialog asks before it accepts it
    dialog = WaitForBox(program->Id());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(TextOf(NameBox(dialog)), " ");
    SetTextOf(NameBox(dialog), report);
    Click(GetDlgItem(dialog, IDOK));
    HWND prompt = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        // The question is a second window of the class #32770, Windows' own dialog class, in the
        // same process. Leaving out the save dialog and hidden windows singles it out.
        for (HWND window : WindowsOf(program->Id()))
            if (window != dialog && IsWindowVisible(window) && ClassOf(window) == "#32770")
                prompt = window;
        return prompt != nullptr;
    }));
    Click(ButtonOf(prompt, "Yes"));
    // The save dialog stays up behind the question and closes once Yes is taken, so the box is
    // read after that.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    EXPECT_EQ(TextOf(edit3), report);
    Click(close);
    ExpectEndsWithStatus0();
}

// The window must still close normally after refusing the indexes, hence the click and the status
// check at the end.
TEST_F(CorvellRun, StartAboveEndWritesNothing) {
    OutsideCorvellDriver corvell = Corvell();
    EXPECT_EQ(ProcessWithStartAboveEnd(corvell), std::vector<std::string>{});
    Click(close);
    ExpectEndsWithStatus0();
}

TEST_F(CorvellRun, EveryRunFileMissingIsAWarning) {
    OutsideCorvellDriver corvell = Corvell();
    // The folder is left without run files here, so the run meets a missing one at each index it
    // tries.
    EXPECT_EQ(ProcessWithEveryRunFileMissing(corvell), std::vector<std::string>{});
    Click(close);
    ExpectEndsWithStatus0();
}

class CorvellRunSaving : public CorvellRun, public testing::WithParamInterface<fs::path> {};

// A report chosen in the save dialog in a folder of a name beyond ASCII: written there, from the
// run file there.
TEST_P(CorvellRunSaving, WritesTheReportChosenInTheSaveDialog) {
    const fs::path& named = GetParam();
    // A u8 literal is decoded as UTF-8 whatever the code page, so the file name is the same on
    // every system.
    const fs::path reportName(u8"r\u00e9sum\u00e9.txt");
    fs::create_directory(named);
    WriteFile(named / "90.txt", kDecimalsRunFile);
    // make_preferred gives backslashes throughout, because this text is compared with the path in
    // the box character by character.
    const std::u8string report =
        (fs::current_path() / named / reportName).make_preferred().u8string();
    Click(save);
    HWND dialog = WaitForBox(program->Id());
    ASSERT_TRUE(dialog);
    // The UTF-8 bytes go over unchanged into a std::string, the form in which the driver's texts
    // are passed here.
    SetTextOf(NameBox(dialog), std::string(report.begin(), report.end()));
    Click(GetDlgItem(dialog, IDOK));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    Click(process);
    const std::u8string there = (fs::current_path() / named).make_preferred().u8string();
    // The report's path and its folder both appear in full, so a name damaged on the way through
    // the dialog, the box or the working folder fails here.
    ExpectBox(std::string(kFinishedProcessing) + "\n" + std::string(report.begin(), report.end()) +
              ": run 90, read from " + std::string(there.begin(), there.end()));
    EXPECT_NE(ReadFile(named / reportName).find("File 90                 2.5"), std::string::npos);
    Click(close);
    ExpectEndsWithStatus0();
}

INSTANTIATE_TEST_SUITE_P(BeyondAscii, CorvellRunSaving,
                         testing::ValuesIn(FolderNamesBeyondAscii()));

// The driver's own check: a program that crashes ends with a failing status, at once, and is
// not held by a crash dialog.
TEST(Driver, SeesACrashAsAFailure) {
    Program crash(CRASH_EXE);
    ASSERT_TRUE(crash.Started()) << CRASH_EXE;
    // Wide enough for a 32-bit exit status such as 0xC0000005 (3221225477), which an int cannot
    // hold, and for -1 besides.
    const long long status = crash.Ended();
    EXPECT_NE(status, -1) << "still running";
    EXPECT_NE(status, 0);
}

// Corvell started with an argument by the test itself.
class CorvellRunGiven : public CorvellRun {
  protected:
    // Replaces the fixture's SetUp so that the program is not started yet: the tests first make
    // the folders and files, then start it with their argument. The display check is repeated
    // because the base class's version goes on to Start.
    void SetUp() override {
        if (GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0)
            GTEST_SKIP() << "no X display (DISPLAY) for Wine's windows";
    }
};

// The folder as Explorer passes it, by its full path: the run files are looked up there, and
// the report of a relative name is written there.
class CorvellRunGivenFolder : public CorvellRunGiven,
                              public testing::WithParamInterface<fs::path> {};

TEST_P(CorvellRunGivenFolder, LooksUpRunFilesInTheFolderGiven) {
    const fs::path& donnees = GetParam();
    // The folder has to exist before Start, since a missing one is refused with a box and no main
    // window is made.
    fs::create_directory(donnees);
    WriteFile(donnees / "90.txt", kDecimalsRunFile);
    const std::u8string given = (fs::current_path() / donnees).u8string();
    Start({std::string(given.begin(), given.end())});
    // A relative name, so where the report ends up depends on the folder the program works in.
    SetTextOf(edit3, "report.txt");
    Click(process);
    const std::u8string there = (fs::current_path() / donnees).make_preferred().u8string();
    const std::string folderGiven(there.begin(), there.end());
    // The folder was given as an argument, yet the box must show it in Windows' form with
    // backslashes, followed by the report name.
    ExpectBox(std::string(kFinishedProcessing) + "\n" + folderGiven +
              "\\report.txt: run 90, read from " + folderGiven);
    const std::string report = ReadFile(donnees / "report.txt");
    EXPECT_NE(report.find("File 90"), std::string::npos) << report;
    EXPECT_EQ(report.find("nan"), std::string::npos) << report; // the run file was read
    // The test's own folder is where the program was started; a report there would mean that the
    // argument had been ignored.
    EXPECT_FALSE(fs::exists("report.txt"));
    Click(close);
    ExpectEndsWithStatus0();
}

INSTANTIATE_TEST_SUITE_P(BeyondAscii, CorvellRunGivenFolder,
                         testing::ValuesIn(FolderNamesBeyondAscii()));

// A run file given, existing or not: its folder is worked in, and both index boxes hold its
// index.
TEST_F(CorvellRunGiven, ARunFileGivenSetsBothIndexBoxes) {
    fs::create_directory("data");
    WriteFile("data/42.txt", kDecimalsRunFile);
    // 42.txt exists and 7.txt does not; the index comes from the name in both cases, so the boxes
    // show 42 and then 7.
    for (const char* given : {"data/42.txt", "data/7.txt"}) {
        SCOPED_TRACE(given);
        // Replaces the program of the round before, which has ended by then: each round closes its
        // window and checks the status first.
        Start({WindowsPath(given)});
        const std::string index = fs::path(given).stem().string();
        EXPECT_EQ(TextOf(edit1), index);
        EXPECT_EQ(TextOf(edit2), index);
        Click(close);
        ExpectEndsWithStatus0();
    }
}

TEST_F(CorvellRunGiven, MissingFolderGetsTheStandardErrorBoxAndNoWindow) {
    // Start is not used, because it waits for the main window and would fail: here the program
    // shows nothing but the error box.
    program = std::make_unique<Program>(ProgramUnderTest(CORVELL_EXE),
                                        std::vector<std::string>{"missing"});
    ASSERT_TRUE(program->Started()) << ProgramUnderTest(CORVELL_EXE);
    const HWND box = WaitForBox(program->Id());
    ASSERT_TRUE(box);
    EXPECT_EQ(TextOf(box), kBoxTitle);
    EXPECT_EQ(BoxText(box), MissingFolderBox());
    // Checked while the box is still up, when a main window made before or behind it would be
    // there to find.
    for (HWND window : WindowsOf(program->Id()))
        EXPECT_NE(ClassOf(window), "TForm1");
    PressOk(box);
    // Status 2 tells this refusal apart from a normal close, which gives 0. The box is dismissed
    // first because the program waits on it.
    EXPECT_EQ(program->Ended(), 2);
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

} // namespace
