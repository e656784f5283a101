// Corvell's window, driven as a user would: keys, clicks, the save dialog, the message boxes.

#include "Corvell/Form.h"
#include "Files/OutputFile.h"
#include "GuiTestMain.h"
#include "ModalWatcher.h"
#include "Platform/Resources.h"
#include "QtCorvellDriver.h"
#include "RenderedIcon.h"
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

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QUrl>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <sys/wait.h>

namespace {

// Runs Corvell's real form inside a QtTest program and checks both what the user sees and what
// lands on disk. For each test function or data row, init builds a new folder and form and cleanup
// takes them down. Some tests work the widgets directly, press Process and compare the texts of
// the message boxes, each written as its kind, a colon and its message. The others pass a
// QtCorvellDriver to a scenario shared through tests/support, which returns its problems as
// strings, so an empty joined text is a pass. Files are mostly named relative to the working
// folder, which the form uses too, so a test that moves it changes where runs are read and reports
// are written.
const QString kInsufficient = QString("error: ") + kInsufficientInfo;
// The information box after a whole run of start to end into output, in the working folder.
QString Finished(const std::string& output, int start, int end) {
    // This fits only a run that ends in an information box. A run with some files missing still
    // does, but one in which every file is missing ends in a warning with the same text, so
    // aRunGivesTheWindowBack builds that string itself.
    return QString::fromStdString("information: " + FinishedBox(output, start, end));
}

// The widget class the Qt backend makes for each component class of the layout.
QString WidgetClass(const std::string& componentClass) {
    const std::map<std::string, QString> classes = {
        {"TGroupBox", "QGroupBox"}, {"TLabel", "QLabel"},       {"TSpeedButton", "QToolButton"},
        {"TEdit", "QLineEdit"},     {"TBitBtn", "QPushButton"},
    };
    // A component class without an entry comes back under its own name. The class comparison in
    // layoutMatchesTheDesign then fails and shows that name, rather than the control being passed
    // over.
    const auto found = classes.find(componentClass);
    return found == classes.end() ? QString::fromStdString(componentClass) : found->second;
}

} // namespace

// QtTest finds the tests through the private slots: it runs those that return void and take no
// arguments, and takes the rows for a test from the slot of the same name ending in _data. State
// kept in folder and form does not pass from one row to the next.
class CorvellFormTest : public QObject {
    Q_OBJECT

  private:
    // Made before the form and released after it, so the form exists only while its working folder
    // does.
    std::unique_ptr<TempFolder> folder;
    std::unique_ptr<TForm1> form;
    // Unlike folder and form, this one is not rebuilt by init and serves every test of the object.
    ModalWatcher watcher;

    // Looked up anew on each call because init replaces the form, so a widget pointer must not be
    // kept from one test to the next.
    QWidget* Window() const { return QtWidget(*form); }
    template <typename T> T* Child(const char* name) const {
        // findChild searches the whole tree below the window, so controls inside group boxes are
        // found too. It needs both the object name and the type to match: the wrong T gives null
        // just as a wrong name does. qFatal then ends the whole program, which spares the callers
        // a null check.
        T* child = Window()->findChild<T*>(name);
        if (!child)
            qFatal("no widget %s", name);
        return child;
    }
    QLineEdit* Box(const char* name) const { return Child<QLineEdit>(name); }
    void Type(const char* box, const QString& text) {
        // keyClicks types at the caret, so without the clear a "4" typed behind the default "90"
        // could give "904".
        Box(box)->clear();
        QTest::keyClicks(Box(box), text);
    }
    // Presses Process with the mouse and returns the boxes it showed.
    QStringList PressProcess() {
        // The click does not return while a message box is open, so the boxes have to be answered
        // from within Run. Their texts come back in the order shown, and tests compare the
        // complete list, which makes an unexpected extra box a failure.
        return Texts(watcher.Run(
            [&] { QTest::mouseClick(Child<QWidget>("ProcessButton"), Qt::LeftButton); }));
    }

  private slots:
    void init() {
        folder = std::make_unique<TempFolder>();
        form = std::make_unique<TForm1>(nullptr);
        form->Show();
        Window()->activateWindow();
        // Keyboard focus exists only in an active window. Until then QApplication::focusWidget()
        // may be null, and the tests send keys to it without checking.
        QVERIFY(QTest::qWaitForWindowActive(Window()));
    }

    void cleanup() {
        form.reset();
        folder.reset();
        // A window or box still open here would take the focus from the next test, so it fails the
        // test that left it behind and is named by its class.
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->metaObject()->className()));
    }

    void layoutMatchesTheDesign_data() {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("className");
        // Each control where the window's layout places it; labels size themselves to their
        // caption, so their size is not compared (0).
        for (const LayoutPlace& place : LayoutPlaces(LayoutResource("TFORM1"), "TFORM1")) {
            const bool label = place.className == "TLabel";
            // The component's name is the row's tag, and layoutMatchesTheDesign finds the widget
            // by that tag. The streamed values must keep the order and the types of the columns
            // added above, since QFETCH asks for them by name and type.
            QTest::newRow(place.name.c_str())
                << QString::fromStdString(place.parent)
                << QRect(place.left, place.top, label ? 0 : place.width, label ? 0 : place.height)
                << QString::fromStdString(place.text) << WidgetClass(place.className);
        }
    }

    void layoutMatchesTheDesign() {
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(QString, className);
        QWidget* widget = Child<QWidget>(QTest::currentDataTag());
        QCOMPARE(widget->metaObject()->className(), className);
        // Positions are relative to the parent widget, so the parent is compared as well: the same
        // coordinates in another group box would be a different place on the window.
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        QCOMPARE(widget->pos(), geometry.topLeft());
        if (geometry.width() > 0) // labels size themselves to their caption
            QCOMPARE(widget->size(), geometry.size());
        // QGroupBox keeps its caption in the property "title", while the other mapped widgets use
        // "text". Reading by property name lets one line serve them all.
        const QString shown =
            widget->property(className == "QGroupBox" ? "title" : "text").toString();
        QCOMPARE(shown, text);
    }

    void windowIsFixedCentredAndMinimizable() {
        QCOMPARE(Window()->windowTitle(), QString("Velmora"));
        QCOMPARE(Window()->size(), QSize(448, 193));
        // Equal minimum and maximum sizes are what stop the user from resizing the window.
        QCOMPARE(Window()->minimumSize(), Window()->maximumSize());
        const Qt::WindowFlags flags = Window()->windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        const QPoint centre = Window()->screen()->availableGeometry().center();
        // The frame with its title bar is what gets centred, and halving odd sizes rounds. The
        // distance is the sum of both axes, so being one pixel off in each direction gives 2 and
        // passes, while 3 fails.
        QVERIFY((Window()->frameGeometry().center() - centre).manhattanLength() <= 2);
        CompareWithRenderedIcon(Window()->windowIcon(), PROGRAM_ICON, {ICON_SIZES});
        QVERIFY(!Child<QToolButton>("SpeedButton3")->icon().isNull());
        QCOMPARE(form->SpeedButton3->Hint(), std::string("Save|")); // stored, but no tooltip
        QVERIFY(Child<QToolButton>("SpeedButton3")->toolTip().isEmpty());
        // The whole set is compared, so an option added beside the overwrite prompt fails here
        // too.
        QCOMPARE(form->SaveDialog1->Options(), TOpenOptions{ofOverwritePrompt});
    }

    void tabSequenceStartsInTheOutputBox() {
        QCOMPARE(QApplication::focusWidget(), Box("Edit3"));
        // Five Tabs come full circle, from Edit3 back to Edit3. SpeedButton3 is not among the
        // stops, so it can't be reached with Tab.
        const QStringList expected = {"ProcessButton", "BitBtn2", "Edit1", "Edit2", "Edit3"};
        for (const QString& name : expected) {
            // The focus widget is asked for again at each step because the key must go to the
            // control that the previous Tab reached.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
    }

    // Typing into a box that got the focus by the keyboard or by the window opening replaces
    // its text; a click puts the caret where it lands.
    void focusOtherThanByClickSelectsTheText() {
        QCOMPARE(Box("Edit3")->selectedText(), QString("output file"));
        // Sent without clearing the box first, unlike Type: the text is replaced only if the
        // selection checked above is really in effect.
        QTest::keyClicks(QApplication::focusWidget(), "report.txt");
        QCOMPARE(Box("Edit3")->text(), QString("report.txt"));
        // The stops are ProcessButton, BitBtn2 and Edit1. The three Backtabs further down go the
        // same way back to Edit3.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // to Edit1
        QCOMPARE(Box("Edit1")->selectedText(), QString("90"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab); // back to Edit3
        QCOMPARE(Box("Edit3")->selectedText(), QString("report.txt"));
        QTest::mouseClick(Box("Edit2"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), Box("Edit2"));
        QVERIFY(!Box("Edit2")->hasSelectedText());
    }

    void defaultsGiveOnlyInsufficientInfo() {
        // With this file in place the default run of 90 to 90 could succeed, so the refusal can
        // only come from the output box still holding its default text.
        WriteFile("90.txt", kRunFile);
        QCOMPARE(PressProcess(), QStringList{kInsufficient});
        // A default-constructed directory_iterator is the end, so this counts the entries of the
        // working folder. The single one is 90.txt, which shows that no report was made.
        QCOMPARE(std::distance(std::filesystem::directory_iterator("."), {}), 1);
    }

    void nearlyTheDefaultIsAPath_data() {
        QTest::addColumn<QString>("output");
        QTest::newRow("case") << "Output file";
        // A blank at the end counts as part of a typed name: the report is read back under "output
        // file " with its blank. Names picked in the save dialog are trimmed instead, as
        // blanksAroundTheNamePickedAreDropped checks.
        QTest::newRow("trailing space") << "output file ";
    }

    void nearlyTheDefaultIsAPath() {
        QFETCH(QString, output);
        WriteFile("90.txt", kRunFile);
        Type("Edit3", output);
        // Only the output box was changed, so both number boxes still hold their default of 90,
        // and the run covers that one file.
        QCOMPARE(PressProcess(), QStringList{Finished(output.toStdString(), 90, 90)});
        // The heading is exactly 37 characters long, so the comparison covers the start of the
        // report and nothing after it.
        QCOMPARE(ReadFile(output.toStdString()).substr(0, 37),
                 "*****     Output HPLC Data      *****");
    }

    void goodRunWritesTheReport() {
        WriteFile("4.txt", kRunFile);
        WriteFile("5.txt", kRunFile);
        Type("Edit3", "report.txt");
        Type("Edit1", "4");
        Type("Edit2", "5");
        QCOMPARE(PressProcess(), QStringList{Finished("report.txt", 4, 5)});
        const std::string report = ReadFile("report.txt");
        // QCOMPARE wants the same type on both sides, and std::count returns a signed difference
        // type, hence 8L.
        QCOMPARE(std::count(report.begin(), report.end(), '\n'), 8L);
        QVERIFY(report.find("               File 5") != std::string::npos);
        QVERIFY(!QGuiApplication::overrideCursor()); // the busy cursor is gone again
    }

    void enterInAnyBoxPressesProcess_data() {
        QTest::addColumn<QString>("box");
        for (const char* box : kTextBoxes)
            QTest::newRow(box) << box;
    }

    void enterInAnyBoxPressesProcess() {
        QFETCH(QString, box);
        QtCorvellDriver driver(Window());
        std::vector<std::string> problems;
        // The scenario writes to problems through the captured reference, so the list is read only
        // after Finish has returned. Joining it with line breaks puts each problem into the
        // failure message, and no problems give an empty string. The other driver tests follow the
        // same pattern.
        driver.Start([&] { problems = EnterInABox(driver, ControlNamed(box.toStdString())); });
        driver.Finish();
        QCOMPARE(driver.Problems(problems).join('\n'), QString());
    }

    void escapeDoesNothingAndAltKeysPressButtons() {
        QTest::keyClick(Box("Edit3"), Qt::Key_Escape);
        QVERIFY(Window()->isVisible());
        // A mnemonic presses its button after a short animation, so wait for the box.
        const auto boxes = watcher.Run([&] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
            // The macro handles events while it retries, which lets the button's animation run on.
            // On failure it returns from this lambda only, not from the test, so the comparison of
            // the texts below is still reached.
            QTRY_COMPARE(watcher.Seen(), std::size_t{1});
        });
        QCOMPARE(Texts(boxes), QStringList{kInsufficient});
        Window()->activateWindow(); // back from the box
        QVERIFY(QTest::qWaitForWindowActive(Window()));
        QTest::keyClick(Window(), Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(!Window()->isVisible());
    }

    void conversionErrors_data() {
        QTest::addColumn<int>("index");
        // The rows carry an index, not the case itself, because an int needs no registration with
        // Qt's meta-type system. The test looks the case up in the same table, and the other
        // tables of cases are handled likewise.
        for (std::size_t i = 0; i < kConversionCases.size(); ++i)
            QTest::newRow(kConversionCases[i].name) << static_cast<int>(i);
    }

    void conversionErrors() {
        QFETCH(int, index);
        QtCorvellDriver driver(Window());
        std::vector<std::string> problems;
        driver.Start([&] {
            problems = ProcessWithIndexesNotIntegers(
                driver, kConversionCases[static_cast<std::size_t>(index)]);
        });
        driver.Finish();
        QCOMPARE(driver.Problems(problems).join('\n'), QString());
    }

    void reportOverARunFileIsRefused() {
        WriteFile("90.txt", kRunFile);
        // The name is spelled differently from the "90.txt" that the run reads, yet it means the
        // same file. The refusal must therefore not depend on comparing the typed text, and the
        // box names the file without the "./".
        Type("Edit3", "./90.txt");
        QCOMPARE(PressProcess(),
                 QStringList{QString::fromStdString("error: " + ReportIsARunFileBox("90.txt"))});
        QCOMPARE(ReadFile("90.txt"), kRunFile);
    }

    // A report that another run of ours is writing: the box says so, and nothing is written.
    void reportThatAnotherRunWritesIsRefused() {
        WriteFile("90.txt", kRunFile);
        WriteFile("report.txt", kOldReport);
        // Opened and held in this same process to stand for the other run. It has to stay in scope
        // until Process has been pressed, since the refusal depends on the file being held at that
        // moment.
        TOutputFile other;
        QVERIFY(other.Open("report.txt") == TOutputFile::Opening::Opened);
        QVERIFY(other.Hold());
        Type("Edit3", "report.txt");
        QCOMPARE(PressProcess(),
                 QStringList{QString::fromStdString("error: " + ReportHeldBox("report.txt"))});
        QCOMPARE(ReadFile("report.txt"), kOldReport);
    }

    void unwritableReportIsAnError_data() {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < kUnwritableReportCases.size(); ++i)
            QTest::newRow(kUnwritableReportCases[i].name) << static_cast<int>(i);
    }

    // The box names the report by its full path and says why it could not be written.
    void unwritableReportIsAnError() {
        QFETCH(int, index);
        const UnwritableReportCase& report =
            kUnwritableReportCases[static_cast<std::size_t>(index)];
        // skip is null for a case that can be tried here, otherwise it is the reason why not.
        // QSKIP leaves this row only, and the other rows still run.
        if (report.skip)
            QSKIP(report.skip);
        WriteFile("90.txt", kRunFile);
        Type("Edit3", report.output);
        QCOMPARE(PressProcess(), QStringList{QString::fromStdString(
                                     "error: " + UnwritableReportBox(report, folder->Path()))});
    }

    void closingStopsALongRun_data() {
        QTest::addColumn<int>("index");
        const std::vector<CloseWay> ways = CloseWays();
        // The index counts all the ways, including those not offered. If way 1 is left out, the
        // rows carry 0 and 2, and closingStopsALongRun still finds the right entry in its own call
        // of CloseWays(). That call must return the ways in the same order.
        for (std::size_t i = 0; i < ways.size(); ++i)
            if (QtCorvellDriver::Offers(ways[i]))
                QTest::newRow(ways[i].name.c_str()) << static_cast<int>(i);
    }

    void closingStopsALongRun() {
        QFETCH(int, index);
        QtCorvellDriver driver(Window());
        std::vector<std::string> problems;
        driver.Start([&] {
            problems = CloseDuringALongRun(driver, CloseWays()[static_cast<std::size_t>(index)]);
        });
        driver.Finish();
        QCOMPARE(driver.Problems(problems).join('\n'), QString());
        // The form object outlives the closing of its window, so the caption can still be read. It
        // must be back to its normal text although the run was cut short.
        QCOMPARE(Window()->windowTitle(), QString(kBoxTitle));
    }

    // A close asked for as the run begins, while the window gets ready for it, is kept: the
    // run stops before its first row.
    void closingAsTheRunBeginsStopsItBeforeItsFirstRow() {
        Type("Edit3", "report.txt");
        Type("Edit1", kLongRunStart);
        Type("Edit2", kLongRunEnd);
        // Queued, the close only waits in the event loop and is carried out when events are next
        // handled, which is after Process has been pressed. A direct call would close the window
        // before the run could begin.
        QMetaObject::invokeMethod(Window(), &QWidget::close, Qt::QueuedConnection);
        QCOMPARE(PressProcess(), QStringList{QString("information: Stopped: report.txt holds no "
                                                     "runs of 1 to ") +
                                             kLongRunEnd + "."});
        QCOMPARE(WholeRows(FromNative(ReadFile("report.txt"))), 0);
        QVERIFY(!Window()->isVisible());
    }

    // After a run the caption, the inputs and the focus are as they were.
    void aRunGivesTheWindowBack() {
        Type("Edit3", "report.txt");
        Type("Edit1", "1");
        Type("Edit2", "300");
        for (int i = 0; i < 3; ++i) // from Edit3 past Process and Close
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Box("Edit1"));
        // Enter starts the run without moving the focus. A mouse click on Process could take the
        // focus to the button, and the check at the end that it is still in Edit1 would mean
        // nothing.
        const auto boxes = watcher.Run([&] { QTest::keyClick(Box("Edit1"), Qt::Key_Return); });
        QCOMPARE(boxes.size(), std::size_t{2}); // the missing run files, then the outcome
        // every run file missing: a warning
        QCOMPARE(Texts(boxes).back(),
                 QString::fromStdString("warning: " + FinishedBox("report.txt", 1, 300)));
        QCOMPARE(Window()->windowTitle(), QString(kBoxTitle));
        for (const char* name : {"Edit3", "Edit1", "Edit2", "ProcessButton", "SpeedButton3"})
            QVERIFY2(Child<QWidget>(name)->isEnabled(), name);
        Window()->activateWindow(); // back from the boxes
        QVERIFY(QTest::qWaitForWindowActive(Window()));
        QCOMPARE(QApplication::focusWidget(), Box("Edit1"));
        // A missing run file still gets its row: none of the files 1 to 300 exists, and the report
        // has 300 whole rows.
        QCOMPARE(WholeRows(FromNative(ReadFile("report.txt"))), 300);
    }

    void everyAcceptedPressIsARun() {
        WriteFile("90.txt", kRunFile);
        for (int run = 1; run <= 10; ++run) {
            // A new name each time keeps the question about replacing a file out of the list of
            // boxes. It also proves that this very press wrote the report, since no earlier one
            // could have left it there.
            const std::string report = "report" + std::to_string(run) + ".txt";
            Type("Edit3", QString::fromStdString(report));
            QCOMPARE(PressProcess(), QStringList{Finished(report, 90, 90)});
            QVERIFY(ReadFile(report).find("File 90") != std::string::npos);
        }
    }

    // Each problem as the batch tool writes it, the first twenty lines, then how to list all.
    void missingRunFilesAreListed() {
        std::string lines;
        // Writes the 25 even files, so the 25 odd ones are missing. Lines are collected up to
        // index 40, that is for files 1, 3 and so on to 39, which makes twenty. Files 41, 43, 45,
        // 47 and 49 are the "5 more". No two missing files are neighbours, so none are joined into
        // one line.
        for (int index = 2; index <= 50; index += 2) {
            WriteFile(std::to_string(index) + ".txt", kRunFile);
            if (index <= 40)
                lines +=
                    std::to_string(index - 1) + ".txt: cannot be opened: " + NoSuchFile() + "\n";
        }
        Type("Edit3", "report.txt");
        Type("Edit1", "1");
        Type("Edit2", "50");
        const std::string listed =
            MissingRunFilesBox(folder->Path(),
                               lines + "and 5 more; velmora -C " + Utf8(folder->Path()) +
                                   " tabulate 1 50 " + FullPathOf("report.txt") + " lists them all",
                               "25 of 50 run files were missing or incomplete");
        // The list of problems comes first, then the outcome, which is still an information box
        // because half the files were read. The parentheses around QStringList keep the
        // preprocessor from splitting the macro's arguments at the commas inside the braces.
        QCOMPARE(PressProcess(), (QStringList{QString::fromStdString("error: " + listed),
                                              Finished("report.txt", 1, 50)}));
    }

    void runFilesInARowShareALineAndEachProblemHasOne() {
        // This file has three faults: "x" in the first peak line, "y" in the second, and no third
        // peak line, so it gets three lines in the box. Files 2 to 4 are missing in a row and
        // share one line with their count. File 5 is good, and 6 is missing alone and gets no
        // count. Files 1, 2, 3, 4 and 6 make the 5 of 6.
        WriteFile("1.txt", "h\n1 x 1\n2 2 y\n");
        WriteFile("5.txt", kRunFile);
        Type("Edit3", "report.txt");
        Type("Edit1", "1");
        Type("Edit2", "6");
        const std::string listed = MissingRunFilesBox(
            folder->Path(),
            "1.txt:2: peak line 1: \"x\" is not a number\n1.txt:3: peak line 2: \"y\" is not a "
            "number\n1.txt: ends before peak line 3\n2.txt to 4.txt: cannot be opened: " +
                NoSuchFile() + " (3 files)\n6.txt: cannot be opened: " + NoSuchFile(),
            "5 of 6 run files were missing or incomplete");
        QCOMPARE(PressProcess(), (QStringList{QString::fromStdString("error: " + listed),
                                              Finished("report.txt", 1, 6)}));
    }

    // The command that lists every problem, typed into the shell as it stands in the box, from
    // another folder, in a folder whose name holds what a shell reads: it writes the same
    // report, and lists the problems.
    void theListingCommandRunsAsItStands() {
        const std::filesystem::path awkward =
            folder->Path() / std::filesystem::path(u8"Lauf 12 %PATH% $HOME 'a' \"b\" `c` é");
        std::filesystem::create_directory(awkward);
        // The form already exists when the folder changes, so this also relies on Corvell taking
        // the working folder as it is when Process is pressed.
        std::filesystem::current_path(awkward);
        // The same 25 gaps as in missingRunFilesAreListed. More than twenty lines are needed,
        // because only then does the box contain the command.
        for (int index = 2; index <= 50; index += 2)
            WriteFile(std::to_string(index) + ".txt", kRunFile);
        Type("Edit3", "report.txt");
        Type("Edit1", "1");
        Type("Edit2", "50");
        const QStringList boxes = PressProcess();
        QCOMPARE(boxes.size(), 2);
        const std::string box = boxes[0].toStdString();
        // "more; " is six characters long, so start is where the command begins. If it isn't
        // found, npos plus 6 wraps round to 5, and the check below compares with that same wrapped
        // value. A real match gives at least 6, so the two can't be confused.
        const std::size_t start = box.find("more; ") + 6;
        const std::size_t end = box.find(" lists them all");
        QVERIFY(start != std::string::npos + 6 && end != std::string::npos);
        const std::string command = box.substr(start, end - start);
        QCOMPARE(command.substr(0, 11), std::string("velmora -C "));
        // The report is kept in memory and its file removed, so the one compared later can only
        // come from the command.
        const std::string written = ReadFile("report.txt");
        std::filesystem::remove("report.txt");
        // Placed outside the awkward folder because this path goes into the shell line without
        // quotes.
        const std::filesystem::path errors = folder->Path() / "errors.txt";
        // Starting from the root folder shows that the command finds its run files and its report
        // by full paths alone. The assignment in front of the command puts the built program first
        // on the search path for this one call.
        const std::string line = "cd / && PATH=" + std::string(VELMORA_PROGRAM_DIR) +
                                 ":\"$PATH\" " + command + " 2>" + errors.string();
        const int status = std::system(line.c_str());
        // std::system returns a wait status, not the exit code, so it has to be unpacked. The
        // command ends with 1 when run files were missing, although it wrote the report. A shell
        // that can't find the program gives 127 and fails here.
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 1, line.c_str());
        QCOMPARE(ReadFile(awkward / "report.txt"), written);
        QVERIFY(ReadFile(errors).find("25 of 50 run files were missing or incomplete") !=
                std::string::npos);
    }

    void startAboveEndWritesNothing() {
        QtCorvellDriver driver(Window());
        std::vector<std::string> problems;
        driver.Start([&] { problems = ProcessWithStartAboveEnd(driver); });
        driver.Finish();
        QCOMPARE(driver.Problems(problems).join('\n'), QString());
    }

    void everyRunFileMissingIsAWarning() {
        QtCorvellDriver driver(Window());
        std::vector<std::string> problems;
        driver.Start([&] { problems = ProcessWithEveryRunFileMissing(driver); });
        driver.Finish();
        QCOMPARE(driver.Problems(problems).join('\n'), QString());
    }

    void existingOutputs_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("answer");
        for (std::size_t i = 0; i < kExistingOutputCases.size(); ++i)
            for (std::size_t a = 0; a < std::size(kReplaceAnswers); ++a)
                QTest::newRow(
                    (std::string(kExistingOutputCases[i].name) + "/" + kReplaceAnswers[a].name)
                        .c_str())
                    << static_cast<int>(i) << static_cast<int>(a);
    }

    void existingOutputs() {
        QFETCH(int, index);
        QFETCH(int, answer);
        QtCorvellDriver driver(Window());
        std::vector<std::string> problems;
        driver.Start([&] {
            problems = ProcessOverAnExistingFile(
                driver, kExistingOutputCases[static_cast<std::size_t>(index)],
                kReplaceAnswers[answer].answer);
        });
        driver.Finish();
        QCOMPARE(driver.Problems(problems).join('\n'), QString());
    }

    void anOutputFileEndingInCsvGetsACsvReport() {
        WriteFile("90.txt", kRunFile);
        // The capitals show that the ending is recognised whatever its case. The workbook test
        // below does the same with .XLSX.
        Type("Edit3", "Report.CSV");
        QCOMPARE(PressProcess(), QStringList{Finished("Report.CSV", 90, 90)});
        const std::string report = ReadFile("Report.CSV");
        QCOMPARE(report.substr(0, kCsvReportStart.size()), kCsvReportStart);
        // Taken from the end of the report, so the row for run 90 must be the last thing in it.
        QCOMPARE(report.substr(report.size() - kCsvRow90.size()), kCsvRow90);
    }

    // Corvell runs in the user's locale, which Qt sets from the environment: in one with a
    // decimal comma a workbook still holds each number as the very double of the run file's
    // text, those that take 17 digits too, as openpyxl reads it back.
    void anOutputFileEndingInXlsxGetsAWorkbookOfTheExactNumbers() {
        // Copied into a string because the pointer that setlocale returns may be overwritten by
        // the next call.
        const std::string previous = std::setlocale(LC_ALL, nullptr);
        QVERIFY2(std::setlocale(LC_ALL, "de_DE.UTF-8"),
                 "de_DE.UTF-8 is not installed (.ci/install-deps --tests makes it)");
        WriteFile("90.txt", "header\n1 0.30000000000000004 123456.78901234567\n2 1e-300 2.5\n"
                            "3 3 3\n4 4 4\n5 5 5\n6 6 6\n7 7 7\n8 8 8.25\n");
        Type("Edit3", "Report.XLSX");
        const QStringList boxes = PressProcess();
        // Put back before the first check that can fail, since a failing QCOMPARE returns at once
        // and would leave the German locale to the tests that follow.
        std::setlocale(LC_ALL, previous.c_str());
        QCOMPARE(boxes, QStringList{Finished("Report.XLSX", 90, 90)});
        const std::string command = std::string(PYTHON_WITH_OPENPYXL) + " '" + WORKBOOK_READER +
                                    "' Report.XLSX >read-back.txt";
        QCOMPARE(std::system(command.c_str()), 0);
        const std::string rows = ReadFile("read-back.txt");
        // The row holds the run's number, then the second and third number of each of the eight
        // peak lines, sixteen values in all. 0.30000000000000004 needs all its 17 digits: with
        // fewer it would read back as 0.3.
        const std::string row90 = "\n90\t0.30000000000000004\t123456.78901234567\t1e-300\t2.5\t3"
                                  "\t3\t4\t4\t5\t5\t6\t6\t7\t7\t8\t8.25\t\n";
        QVERIFY2(rows.find(row90) != std::string::npos, rows.c_str());
    }

    // What a file manager's drag of paths onto the window gives: the enter, then the drop;
    // whether the window took it.
    bool Drop(const std::vector<std::filesystem::path>& paths) {
        // A helper among the slots, which QtTest doesn't run because it returns bool and takes an
        // argument. The two events keep only a pointer to data, so it must live until both have
        // been sent.
        QMimeData data;
        QList<QUrl> urls;
        for (const std::filesystem::path& path : paths)
            urls << QUrl::fromLocalFile(QString::fromStdString(path.string()));
        data.setUrls(urls);
        const QPointF centre = QRectF(Window()->rect()).center();
        QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(Window(), &enter);
        // A window that refuses the enter gets no drop in a real drag either, so the drop event is
        // not sent.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Window(), &drop);
        return drop.isAccepted();
    }

    // A folder, or a run file in it, dropped on the window becomes the working folder.
    void aFolderDroppedOnTheWindowBecomesTheWorkingFolder() {
        const std::filesystem::path dropped = folder->Path() / "dropped";
        std::filesystem::create_directory(dropped);
        WriteFile(dropped / "90.txt", kRunFile);
        for (const std::filesystem::path& path : {dropped, dropped / "90.txt"}) {
            // Without going back first, the second pass would begin in the dropped folder and
            // succeed even if dropping the run file did nothing.
            std::filesystem::current_path(folder->Path());
            QVERIFY(Drop({path}));
            QCOMPARE(std::filesystem::current_path(), dropped);
        }
        Type("Edit3", "report.txt");
        QCOMPARE(PressProcess(), QStringList{Finished("report.txt", 90, 90)});
        QVERIFY(ReadFile(dropped / "report.txt").find("File 90") != std::string::npos);
        // One that is no folder to work in is refused in a box, and the folder stays.
        const auto boxes = watcher.Run([&] { Drop({folder->Path() / "missing"}); });
        QCOMPARE(Texts(boxes), QStringList{QString::fromStdString(
                                   "error: Unable to work in the folder given.\n" +
                                   Utf8(folder->Path() / "missing") + ": no such folder")});
        QCOMPARE(std::filesystem::current_path(), dropped);
    }

    void saveDialogOpensFreshAndCancelKeepsTheBox() {
        // The first opening switches to the second file type and cancels. The second opening must
        // show the blank name and the first type again, so nothing carries over from a cancelled
        // dialog.
        for (int opening = 0; opening < 2; ++opening) {
            QString name, filter;
            QStringList entries;
            watcher.Run([&] { QTest::mouseClick(Child<QWidget>("SpeedButton3"), Qt::LeftButton); },
                        [&](QWidget* modal) {
                            auto* dialog = qobject_cast<QFileDialog*>(modal);
                            // Inside the handler a failed check leaves only the handler, not the
                            // test. name would then stay empty, and the comparison with " " below
                            // fails the test.
                            QVERIFY(dialog);
                            // The name field, type list and button box are found by the object
                            // names inside Qt's own file dialog, so this works only while that
                            // dialog is used and not the desktop's native one.
                            name = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
                            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
                            filter = types->currentText();
                            for (int i = 0; i < types->count(); ++i)
                                entries << types->itemText(i);
                            if (opening == 0) // pick the other entry, which must not stay
                                types->setCurrentIndex(1);
                            dialog->findChild<QDialogButtonBox*>("buttonBox")
                                ->button(QDialogButtonBox::Cancel)
                                ->click();
                        });
            QCOMPARE(name, QString(" "));
            QCOMPARE(filter, QString("Output file (*.txt)"));
            // Qt's dialog shows descriptions without their trailing blanks.
            QCOMPARE(
                entries,
                (QStringList{"Output file (*.txt)", "All files (*.*)", "Excel workbook (*.xlsx)",
                             "CSV for spreadsheets (*.csv)", "Tab-separated text (*.tsv)"}));
            QCOMPARE(Box("Edit3")->text(), QString("output file"));
        }
    }

    void namesPickedInTheSaveDialog_data() {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < kSaveDialogCases.size(); ++i)
            QTest::newRow(kSaveDialogCases[i].name) << static_cast<int>(i);
    }

    void namesPickedInTheSaveDialog() {
        QFETCH(int, index);
        QtCorvellDriver driver(Window());
        std::vector<std::string> problems;
        driver.Start([&] {
            problems = SaveInTheDialog(driver, kSaveDialogCases[static_cast<std::size_t>(index)]);
        });
        driver.Finish();
        QCOMPARE(driver.Problems(problems).join('\n'), QString());
    }

    // Picks name in the save dialog: typed into its name field after the blank it opens with,
    // or pasted over it, and saved, the overwrite prompt answered Yes; whether the prompt came.
    bool PickInTheSaveDialog(const QString& name, bool pasted = false) {
        bool asked = false;
        watcher.Run([&] { QTest::mouseClick(Child<QWidget>("SpeedButton3"), Qt::LeftButton); },
                    [&](QWidget* modal) {
                        // The handler is called for each modal window. If the file exists, the
                        // prompt comes up while the dialog's Save click is still being handled, so
                        // the message box has to be told apart before the window is taken for a
                        // file dialog.
                        if (auto* question = qobject_cast<QMessageBox*>(modal)) {
                            asked = true; // the overwrite prompt
                            question->button(QMessageBox::Yes)->click();
                            return;
                        }
                        auto* dialog = qobject_cast<QFileDialog*>(modal);
                        QVERIFY(dialog);
                        auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
                        // The field opens with a single blank, so typing "report.txt" leaves "
                        // report.txt", as it would for a user. Pasting replaces the blank as well.
                        field->setText(pasted ? name : field->text() + name);
                        dialog->findChild<QDialogButtonBox*>("buttonBox")
                            ->button(QDialogButtonBox::Save)
                            ->click();
                    });
        return asked;
    }

    // Presses Process and answers Corvell's own question with answer; the boxes it showed.
    QStringList PressProcessAnswering(QMessageBox::StandardButton answer) {
        return Texts(
            watcher.Run([&] { QTest::mouseClick(Child<QWidget>("ProcessButton"), Qt::LeftButton); },
                        [&](QWidget* modal) {
                            auto* box = qobject_cast<QMessageBox*>(modal);
                            QVERIFY(box);
                            // Boxes with an Ok button are plain notices, such as the outcome of
                            // the run. What remains is the question, which is recorded by hand
                            // before it is answered so that its text is among those returned.
                            if (box->button(QMessageBox::Ok)) {
                                watcher.PressOk(box);
                                return;
                            }
                            watcher.Record(box);
                            // No must be the default, so that pressing Enter without reading the
                            // question leaves the old file alone.
                            QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
                            box->button(answer)->click();
                        }));
    }

    void savedFileSetsTheBoxAndTheWorkingFolder() {
        const std::filesystem::path other = folder->Path() / "other";
        std::filesystem::create_directory(other);
        WriteFile(other / "existing.txt", "old");
        // The user pastes the full path into the name field and presses Save.
        QVERIFY(
            PickInTheSaveDialog(QString::fromStdString((other / "existing.txt").string()), true));
        QCOMPARE(Box("Edit3")->text().toStdString(), (other / "existing.txt").string());
        QCOMPARE(std::filesystem::current_path(), other);
        // The next run reads its run files in that folder; the file, which is not a peak report,
        // is replaced only after Corvell's own question too.
        WriteFile(other / "90.txt", kRunFile);
        QCOMPARE(PressProcessAnswering(QMessageBox::No),
                 QStringList{QString::fromStdString("question: " +
                                                    ReplaceQuestion(other / "existing.txt"))});
        QCOMPARE(ReadFile(other / "existing.txt"), std::string("old"));
        // The question appears again because the No before it left the old text in place. The
        // outcome names the report as plain "existing.txt", although the box holds its full path,
        // since the working folder is now the one it lies in.
        QCOMPARE(PressProcessAnswering(QMessageBox::Yes),
                 (QStringList{
                     QString::fromStdString("question: " + ReplaceQuestion(other / "existing.txt")),
                     Finished("existing.txt", 90, 90)}));
        QVERIFY(ReadFile(other / "existing.txt").find("File 90") != std::string::npos);
        // And a run file missing there is named with that folder.
        Type("Edit2", "91");
        // Plain PressProcess will do this time: the file is now a peak report, and replacing one
        // brings no question. File 90 is read and 91 is missing, hence the 1 of 2.
        QCOMPARE(
            PressProcess(),
            (QStringList{QString::fromStdString(
                             "error: " +
                             MissingRunFilesBox(other, "91.txt: cannot be opened: " + NoSuchFile(),
                                                "1 of 2 run files were missing or incomplete")),
                         Finished("existing.txt", 90, 91)}));
    }

    // The blank that the dialog's name field opens with, and blanks typed around the name,
    // are not part of the name taken.
    void blanksAroundTheNamePickedAreDropped_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("after the blank") << "report.txt";
        QTest::newRow("blanks after") << "report.txt  ";
        QTest::newRow("blanks in the name stay") << "my report.txt ";
    }

    void blanksAroundTheNamePickedAreDropped() {
        QFETCH(QString, typed);
        // No file of that name exists yet, so the overwrite prompt must not come.
        QVERIFY(!PickInTheSaveDialog(typed));
        // trimmed() takes blanks from both ends only, so "my report.txt " becomes "my report.txt"
        // and keeps the one inside.
        const std::string name = typed.trimmed().toStdString();
        QCOMPARE(Box("Edit3")->text().toStdString(), FullPathOf(name));
        WriteFile("90.txt", kRunFile);
        QCOMPARE(PressProcess(), QStringList{Finished(name, 90, 90)});
        QVERIFY(ReadFile(name).find("File 90") != std::string::npos);
    }
};

// Expands to main. The class with Q_OBJECT is defined in this source file and not in a header, so
// moc's output has to be included here, after the class.
VELMORA_GUI_TEST_MAIN(CorvellFormTest)
#include "CorvellFormTest.moc"
