// Building a window from its layout: components bound by name, events to handlers, and a clear
// Exception for any name the layout gets wrong.

#include "GuiTestMain.h"
#include "ModalWatcher.h"
#include "Platform/BitBtn.h"
#include "Platform/Edit.h"
#include "Platform/Forms.h"
#include "tests/support/GuiCases.h"
#include "tests/support/LayoutErrors.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Checks how a form is built from a layout file by driving one with simulated clicks and keys. The
// test form hands TForm a table that pairs names with its own fields and handlers, and the tests
// then read those fields to reach the widgets. A click counter shows which events arrived.
class TTestForm : public TForm {
  public:
    // These have no initialisers on purpose: member initialisers run after the TForm constructor,
    // so "= nullptr" here would wipe the pointers it has just bound.
    TEdit* Edit1;
    TBitBtn* Button1;
    TBitBtn* Thrower;
    void Button1Click(TObject*) { ++clicks; }
    void ThrowerClick(TObject*) { throw Exception("The handler failed."); }

    // cppcheck-suppress uninitMemberVar ; the published fields are bound while TForm is built
    explicit TTestForm(const std::string& layout) : TForm(nullptr, Published(layout)) {}
    int clicks = 0;

  private:
    // Static because it runs to build the base's argument, before any member of the form exists.
    static TPublished Published(const std::string& layout) {
        return TPublished(layout, "TTestForm")
            .Field("Edit1", &TTestForm::Edit1)
            .Field("Button1", &TTestForm::Button1)
            .Field("Thrower", &TTestForm::Thrower)
            .Handler("Button1Click", &TTestForm::Button1Click)
            .Handler("ThrowerClick", &TTestForm::ThrowerClick);
    }
};

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

  private slots:
    void bindsComponentsAndHandlers() {
        TTestForm form("Good.layout");
        QCOMPARE(form.Edit1->Text(), std::string("a \"quoted\" text"));
        QCOMPARE(QtWidget(*form.Edit1)->objectName(), QString("Edit1"));
        QTest::mouseClick(QtWidget(*form.Button1), Qt::LeftButton);
        QTest::keyClick(QtWidget(*form.Edit1), Qt::Key_Return); // Enter presses the bkOK button
        // One click from the mouse and one from Enter in Edit1.
        QCOMPARE(form.clicks, 2);
    }

    void handlerExceptionsGoToTheErrorBox() {
        TTestForm form("Good.layout");
        form.Show();
        ModalWatcher watcher;
        const auto boxes =
            watcher.Run([&] { QTest::mouseClick(QtWidget(*form.Thrower), Qt::LeftButton); });
        QCOMPARE(Texts(boxes), QStringList{"error: The handler failed."});
        QCOMPARE(boxes.front().title, QString(kBoxTitle));
        QVERIFY(form.Visible());
        QTest::mouseClick(QtWidget(*form.Button1), Qt::LeftButton); // still usable
        // ThrowerClick leaves the counter alone, so only the click after the error box counts.
        QCOMPARE(form.clicks, 1);
    }

    void wrongNamesRaiseAClearException_data() {
        QTest::addColumn<QString>("message");
        // The row's name doubles as the layout to load: the test reads it back through
        // currentDataTag.
        for (const LayoutError& error : kLayoutErrors)
            QTest::newRow(error.layout) << QString(error.message);
    }

    void wrongNamesRaiseAClearException() {
        QFETCH(QString, message);
        try {
            TTestForm form(QTest::currentDataTag());
            QFAIL("the layout was accepted");
        } catch (const Exception& error) {
            QCOMPARE(QString::fromStdString(error.Message()), message);
        }
        // A constructor that throws leaves no form to close, so a window already shown by then
        // would stay behind.
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY(!window->isVisible());
    }
};

VELMORA_GUI_TEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
