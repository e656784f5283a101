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

#include <memory>

namespace {

const QString kInsufficient = QString("error: ") + kInsufficientInfo;
const QString kFinished = QString("information: ") + kFinishedProcessing;

// The widget class the Qt backend makes for each component class of the layout.
QString WidgetClass(const std::string& componentClass) {
    const std::map<std::string, QString> classes = {
        {"TGroupBox", "QGroupBox"}, {"TLabel", "QLabel"},       {"TSpeedButton", "QToolButton"},
        {"TEdit", "QLineEdit"},     {"TBitBtn", "QPushButton"},
    };
    const auto found = classes.find(componentClass);
    return found == classes.end() ? QString::fromStdString(componentClass) : found->second;
}

} // namespace

class CorvellFormTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TempFolder> folder;
    std::unique_ptr<TForm1> form;
    ModalWatcher watcher;

    QWidget* Window() const { return QtWidget(*form); }
    template <typename T> T* Child(const char* name) const {
        T* child = Window()->findChild<T*>(name);
        if (!child)
            qFatal("no widget %s", name);
        return child;
    }
    QLineEdit* Box(const char* name) const { return Child<QLineEdit>(name); }
    void Type(const char* box, const QString& text) {
        Box(box)->clear();
        QTest::keyClicks(Box(box), text);
    }
    // Presses Process with the mouse and returns the boxes it showed.
    QStringList PressProcess() {
        return Texts(watcher.Run(
            [&] { QTest::mouseClick(Child<QWidget>("ProcessButton"), Qt::LeftButton); }));
    }

  private slots:
    void init() {
        folder = std::make_unique<TempFolder>();
        form = std::make_unique<TForm1>(nullptr);
        form->Show();
        Window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window()));
    }

    void cleanup() {
        form.reset();
        folder.reset();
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
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        QCOMPARE(widget->pos(), geometry.topLeft());
        if (geometry.width() > 0) // labels size themselves to their caption
            QCOMPARE(widget->size(), geometry.size());
        const QString shown =
            widget->property(className == "QGroupBox" ? "title" : "text").toString();
        QCOMPARE(shown, text);
    }

    void windowIsFixedCentredAndMinimizable() {
        QCOMPARE(Window()->windowTitle(), QString("Velmora"));
        QCOMPARE(Window()->size(), QSize(448, 193));
        QCOMPARE(Window()->minimumSize(), Window()->maximumSize());
        const Qt::WindowFlags flags = Window()->windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        const QPoint centre = Window()->screen()->availableGeometry().center();
        QVERIFY((Window()->frameGeometry().center() - centre).manhattanLength() <= 2);
        CompareWithRenderedIcon(Window()->windowIcon(), PROGRAM_ICON, {ICON_SIZES});
        QVERIFY(!Child<QToolButton>("SpeedButton3")->icon().isNull());
        QCOMPARE(form->SpeedButton3->Hint(), std::string("Save|")); // stored, but no tooltip
        QVERIFY(Child<QToolButton>("SpeedButton3")->toolTip().isEmpty());
        QCOMPARE(form->SaveDialog1->Options(), TOpenOptions{ofOverwritePrompt});
    }

    void tabSequenceStartsInTheOutputBox() {
        QCOMPARE(QApplication::focusWidget(), Box("Edit3"));
        const QStringList expected = {"ProcessButton", "BitBtn2", "Edit1", "Edit2", "Edit3"};
        for (const QString& name : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
    }

    // Typing into a box that got the focus by the keyboard or by the window opening replaces
    // its text; a click puts the caret where it lands.
    void focusOtherThanByClickSelectsTheText() {
        QCOMPARE(Box("Edit3")->selectedText(), QString("output file"));
        QTest::keyClicks(QApplication::focusWidget(), "report.txt");
        QCOMPARE(Box("Edit3")->text(), QString("report.txt"));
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
        WriteFile("90.txt", kRunFile);
        QCOMPARE(PressProcess(), QStringList{kInsufficient});
        QCOMPARE(std::distance(std::filesystem::directory_iterator("."), {}), 1);
    }

    void nearlyTheDefaultIsAPath_data() {
        QTest::addColumn<QString>("output");
        QTest::newRow("case") << "Output file";
        QTest::newRow("trailing space") << "output file ";
    }

    void nearlyTheDefaultIsAPath() {
        QFETCH(QString, output);
        WriteFile("90.txt", kRunFile);
        Type("Edit3", output);
        QCOMPARE(PressProcess(), QStringList{kFinished});
        QCOMPARE(ReadFile(output.toStdString()).substr(0, 37),
                 "*****     Output HPLC Data      *****");
    }

    void goodRunWritesTheReport() {
        WriteFile("4.txt", kRunFile);
        WriteFile("5.txt", kRunFile);
        Type("Edit3", "report.txt");
        Type("Edit1", "4");
        Type("Edit2", "5");
        QCOMPARE(PressProcess(), QStringList{kFinished});
        const std::string report = ReadFile("report.txt");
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
        Type("Edit3", "./90.txt");
        QCOMPARE(PressProcess(),
                 QStringList{QString::fromStdString("error: " + ReportIsARunFileBox("90.txt"))});
        QCOMPARE(ReadFile("90.txt"), kRunFile);
    }

    // A report that another run of ours is writing: the box says so, and nothing is written.
    void reportThatAnotherRunWritesIsRefused() {
        WriteFile("90.txt", kRunFile);
        WriteFile("report.txt", kOldReport);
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
        QCOMPARE(Window()->windowTitle(), QString(kBoxTitle));
    }

    // A close asked for as the run begins, while the window gets ready for it, is kept: the
    // run stops before its first row.
    void closingAsTheRunBeginsStopsItBeforeItsFirstRow() {
        Type("Edit3", "report.txt");
        Type("Edit1", kLongRunStart);
        Type("Edit2", kLongRunEnd);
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
        const auto boxes = watcher.Run([&] { QTest::keyClick(Box("Edit1"), Qt::Key_Return); });
        QCOMPARE(boxes.size(), std::size_t{2}); // the missing run files, then the outcome
        QCOMPARE(Texts(boxes).back(), kFinished);
        QCOMPARE(Window()->windowTitle(), QString(kBoxTitle));
        for (const char* name : {"Edit3", "Edit1", "Edit2", "ProcessButton", "SpeedButton3"})
            QVERIFY2(Child<QWidget>(name)->isEnabled(), name);
        Window()->activateWindow(); // back from the boxes
        QVERIFY(QTest::qWaitForWindowActive(Window()));
        QCOMPARE(QApplication::focusWidget(), Box("Edit1"));
        QCOMPARE(WholeRows(FromNative(ReadFile("report.txt"))), 300);
    }

    void everyAcceptedPressIsARun() {
        WriteFile("90.txt", kRunFile);
        for (int run = 1; run <= 10; ++run) {
            const std::string report = "report" + std::to_string(run) + ".txt";
            Type("Edit3", QString::fromStdString(report));
            QCOMPARE(PressProcess(), QStringList{kFinished});
            QVERIFY(ReadFile(report).find("File 90") != std::string::npos);
        }
    }

    // Each problem as the batch tool writes it, the first twenty lines, then how to list all.
    void missingRunFilesAreListed() {
        std::string lines;
        for (int index = 2; index <= 50; index += 2) {
            WriteFile(std::to_string(index) + ".txt", kRunFile);
            if (index <= 40)
                lines +=
                    std::to_string(index - 1) + ".txt: cannot be opened: " + NoSuchFile() + "\n";
        }
        Type("Edit3", "report.txt");
        Type("Edit1", "1");
        Type("Edit2", "50");
        const std::string listed = MissingRunFilesBox(
            folder->Path(), lines + "and 5 more; velmora tabulate 1 50 report.txt lists them all",
            "25 of 50 run files were missing or incomplete");
        QCOMPARE(PressProcess(),
                 (QStringList{QString::fromStdString("error: " + listed), kFinished}));
    }

    void runFilesInARowShareALineAndEachProblemHasOne() {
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
        QCOMPARE(PressProcess(),
                 (QStringList{QString::fromStdString("error: " + listed), kFinished}));
    }

    void startAboveEndIsSaidWhenFinished() {
        Type("Edit3", "report.txt");
        Type("Edit1", "90");
        Type("Edit2", "1");
        QCOMPARE(PressProcess(),
                 QStringList{kFinished + "\nSTART 90 is above END 1: the report has no rows"});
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
        Type("Edit3", "Report.CSV");
        QCOMPARE(PressProcess(), QStringList{kFinished});
        const std::string report = ReadFile("Report.CSV");
        QCOMPARE(report.substr(0, kCsvReportStart.size()), kCsvReportStart);
        QCOMPARE(report.substr(report.size() - kCsvRow90.size()), kCsvRow90);
    }

    // What a file manager's drag of paths onto the window gives: the enter, then the drop;
    // whether the window took it.
    bool Drop(const std::vector<std::filesystem::path>& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::filesystem::path& path : paths)
            urls << QUrl::fromLocalFile(QString::fromStdString(path.string()));
        data.setUrls(urls);
        const QPointF centre = QRectF(Window()->rect()).center();
        QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(Window(), &enter);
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
            std::filesystem::current_path(folder->Path());
            QVERIFY(Drop({path}));
            QCOMPARE(std::filesystem::current_path(), dropped);
        }
        Type("Edit3", "report.txt");
        QCOMPARE(PressProcess(), QStringList{kFinished});
        QVERIFY(ReadFile(dropped / "report.txt").find("File 90") != std::string::npos);
        // One that is no folder to work in is refused in a box, and the folder stays.
        const auto boxes = watcher.Run([&] { Drop({folder->Path() / "missing"}); });
        QCOMPARE(Texts(boxes), QStringList{QString::fromStdString(
                                   "error: Unable to work in the folder given.\n" +
                                   Utf8(folder->Path() / "missing") + ": no such folder")});
        QCOMPARE(std::filesystem::current_path(), dropped);
    }

    void saveDialogOpensFreshAndCancelKeepsTheBox() {
        for (int opening = 0; opening < 2; ++opening) {
            QString name, filter;
            QStringList entries;
            watcher.Run([&] { QTest::mouseClick(Child<QWidget>("SpeedButton3"), Qt::LeftButton); },
                        [&](QWidget* modal) {
                            auto* dialog = qobject_cast<QFileDialog*>(modal);
                            QVERIFY(dialog);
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
            QCOMPARE(entries, (QStringList{"Output file (*.txt)", "All files (*.*)"}));
            QCOMPARE(Box("Edit3")->text(), QString("output file"));
        }
    }

    void savedFileSetsTheBoxAndTheWorkingFolder() {
        const std::filesystem::path other = folder->Path() / "other";
        std::filesystem::create_directory(other);
        WriteFile(other / "existing.txt", "old");
        bool asked = false;
        watcher.Run([&] { QTest::mouseClick(Child<QWidget>("SpeedButton3"), Qt::LeftButton); },
                    [&](QWidget* modal) {
                        if (auto* question = qobject_cast<QMessageBox*>(modal)) {
                            asked = true; // the overwrite prompt
                            question->button(QMessageBox::Yes)->click();
                            return;
                        }
                        auto* dialog = qobject_cast<QFileDialog*>(modal);
                        QVERIFY(dialog);
                        // The user pastes the full path into the name field and presses Save.
                        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                        name->setText(QString::fromStdString((other / "existing.txt").string()));
                        dialog->findChild<QDialogButtonBox*>("buttonBox")
                            ->button(QDialogButtonBox::Save)
                            ->click();
                    });
        QVERIFY(asked);
        QCOMPARE(Box("Edit3")->text().toStdString(), (other / "existing.txt").string());
        QCOMPARE(std::filesystem::current_path(), other);
        // The next run reads its run files in that folder.
        WriteFile(other / "90.txt", kRunFile);
        QCOMPARE(PressProcess(), QStringList{kFinished});
        QVERIFY(ReadFile(other / "existing.txt").find("File 90") != std::string::npos);
        // And a run file missing there is named with that folder.
        Type("Edit2", "91");
        QCOMPARE(
            PressProcess(),
            (QStringList{QString::fromStdString(
                             "error: " +
                             MissingRunFilesBox(other, "91.txt: cannot be opened: " + NoSuchFile(),
                                                "1 of 2 run files were missing or incomplete")),
                         kFinished}));
    }
};

VELMORA_GUI_TEST_MAIN(CorvellFormTest)
#include "CorvellFormTest.moc"
