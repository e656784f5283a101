// Building a Win32 window from its layout: components bound by name, events to handlers, a
// clear Exception for any name the layout gets wrong, and exceptions of handlers in the
// standard error box.

#include "Platform/Application.h"
#include "Platform/BitBtn.h"
#include "Platform/Edit.h"
#include "Platform/Forms.h"
#include "Platform/Win32/Native.h"
#include "WindowDriver.h"
#include "tests/support/GuiCases.h"
#include "tests/support/LayoutErrors.h"

namespace {

class TTestForm : public TForm {
  public:
    TEdit* Edit1;
    TBitBtn* Button1;
    TBitBtn* Thrower;
    void Button1Click(TObject*) { ++clicks; }
    void ThrowerClick(TObject*) { throw Exception("The handler failed."); }

    // cppcheck-suppress uninitMemberVar ; the published fields are bound while TForm is built
    explicit TTestForm(TComponent* Owner) : TForm(Owner, Published("Good.layout")) {}
    // cppcheck-suppress uninitMemberVar ; the published fields are bound while TForm is built
    explicit TTestForm(const std::string& layout) : TForm(nullptr, Published(layout)) {}
    std::atomic<int> clicks = 0;

  private:
    static TPublished Published(const std::string& layout) {
        return TPublished(layout, "TTestForm")
            .Field("Edit1", &TTestForm::Edit1)
            .Field("Button1", &TTestForm::Button1)
            .Field("Thrower", &TTestForm::Thrower)
            .Handler("Button1Click", &TTestForm::Button1Click)
            .Handler("ThrowerClick", &TTestForm::ThrowerClick);
    }
};

TTestForm* form = nullptr;

// Runs the good layout's form as the program's main form while script drives it.
int RunForm(WindowDriver& driver, const WindowDriver::Script& script) {
    return driver.Run(
        [] {
            Application->SetTitle("Velmora");
            Application->CreateForm(form);
            Application->Run();
            return 0;
        },
        [&](WindowDriver&) {
            if (const HWND window = driver.WaitForWindow(L"TTestForm")) {
                driver.Activate(window);
                script(driver);
            }
        });
}

} // namespace

TEST(LayoutWindow, BindsComponentsAndHandlers) {
    WindowDriver driver;
    RunForm(driver, [&](WindowDriver&) {
        EXPECT_EQ(form->Edit1->Text(), "a \"quoted\" text");
        driver.Click(Win32Window(*form->Button1));
        EXPECT_TRUE(driver.WaitUntil([&] { return form->clicks == 1; }, "a click"));
        // The click may leave the focus on the button, as the mouse does: Tab brings it round to
        // the box, whatever the moment the click was handled.
        const HWND edit = Win32Window(*form->Edit1);
        for (int keys = 0; keys < 3 && driver.Focus() != edit; ++keys) {
            const HWND before = driver.Focus();
            driver.Key(VK_TAB);
            driver.WaitUntil([&] { return driver.Focus() != before; }, "the focus to move on");
        }
        EXPECT_TRUE(driver.WaitForFocus(edit));
        driver.Key(VK_RETURN); // Enter presses the bkOK button
        EXPECT_TRUE(driver.WaitUntil([&] { return form->clicks == 2; }, "two clicks"));
    });
}

TEST(LayoutWindow, HandlerExceptionsGoToTheStandardErrorBox) {
    WindowDriver driver;
    RunForm(driver, [&](WindowDriver&) {
        driver.Key('T', {VK_MENU});
        const SeenBox box = driver.DismissBox();
        EXPECT_EQ(box.icon + ": " + box.text, "error: The handler failed.");
        EXPECT_EQ(box.title, kBoxTitle);
        EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
        EXPECT_TRUE(form->Visible());
        driver.Click(Win32Window(*form->Button1)); // still usable
        EXPECT_TRUE(driver.WaitUntil([&] { return form->clicks == 1; }, "a click"));
    });
}

TEST(LayoutWindow, AnExceptionShownByTheApplicationIsTheStandardErrorBox) {
    WindowDriver driver;
    SeenBox box;
    driver.Run(
        [] {
            Application->SetTitle("Velmora");
            Application->ShowException(Exception("Layout X, line 3: expected '='."));
            return 0;
        },
        [&](WindowDriver&) { box = driver.DismissBox(); });
    EXPECT_EQ(box.icon + ": " + box.text, "error: Layout X, line 3: expected '='.");
    EXPECT_EQ(box.title, kBoxTitle);
    EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
}

void PrintTo(const LayoutError& error, std::ostream* out) {
    *out << error.layout;
}

class WrongLayout : public testing::TestWithParam<LayoutError> {};

TEST_P(WrongLayout, RaisesAClearException) {
    try {
        TTestForm attempt(GetParam().layout);
        ADD_FAILURE() << "the layout was accepted";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, WrongLayout, testing::ValuesIn(kLayoutErrors),
                         [](const auto& paramInfo) {
                             const std::string layout = paramInfo.param.layout;
                             return layout.substr(0, layout.find('.'));
                         });
