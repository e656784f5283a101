// Corvell's entry function: the window opens, in the folder given if any, and closing it in any
// way ends the program with 0. Each function, and each row of a function, runs in a process of
// its own, as the program does.

#include "Corvell/Form.h"
#include "Corvell/Program.h"
#include "GuiTestMain.h"
#include "ModalWatcher.h"
#include "Platform/WorkingFolder.h"
#include "QtCorvellDriver.h"
#include "tests/support/ClosingDuringARun.h"
#include "tests/support/GuiCases.h"
#include "tests/support/TempFolder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {

constexpr int kDeadlineMs = 20000; // for the program to open its window and end again

} // namespace

class CorvellProgramTest : public QObject {
    Q_OBJECT

  private:
    // Runs the program, doing close to its window once it is up; returns the entry's result.
    // The window is activated as a click on it would: on an X display without a window
    // manager nothing else does. A window that does not become active fails the test, and so
    // does a program that has not ended by the deadline, which then is ended.
    int RunCorvellThen(const std::function<void(QWidget* window)>& close) {
        QString failure;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!Form1 || !Form1->Visible())
                return;
            timer.stop();
            QtWidget(*Form1)->activateWindow();
            if (!QTest::qWaitForWindowActive(QtWidget(*Form1)))
                failure = "the window did not become active";
            close(QtWidget(*Form1));
        });
        timer.start();
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [&] {
            failure = "the program did not end in time";
            QApplication::exit(1);
        });
        deadline.start(kDeadlineMs);
        const int result = CorvellMain();
        if (!failure.isEmpty())
            QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
        return result;
    }

  private slots:
    void closeButtonEndsTheProgram() {
        TempFolder folder;
        const int result = RunCorvellThen([](QWidget* window) {
            QTest::mouseClick(window->findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
        });
        QCOMPARE(result, 0);
        QVERIFY(!Form1->Visible());
    }

    // The close box, the system menu and Alt+F4 all ask the window system to close the window.
    void closeBoxEndsTheProgram() {
        TempFolder folder;
        QCOMPARE(RunCorvellThen([](QWidget* window) { window->close(); }), 0);
    }

    // The close box during a long run stops it after a whole row; after the box that says so
    // the program ends with 0.
    void closeBoxDuringARunStopsItAndEnds() {
        TempFolder folder;
        std::unique_ptr<QtCorvellDriver> driver;
        std::vector<std::string> problems;
        const int result = RunCorvellThen([&](QWidget* window) {
            driver = std::make_unique<QtCorvellDriver>(window);
            driver->Start([&] { problems = CloseDuringALongRun(*driver, {"CloseBox"}); });
        });
        QVERIFY(driver);
        driver->Finish();
        QCOMPARE(result, 0);
        QCOMPARE(driver->Problems(problems).join('\n'), QString());
        QVERIFY(!Form1->Visible());
    }

    void windowOpensWithTheLayoutDefaults() {
        TempFolder folder;
        QString texts;
        QCOMPARE(RunCorvellThen([&](QWidget* window) {
                     for (const char* name : {"Edit3", "Edit1", "Edit2"})
                         texts += window->findChild<QLineEdit*>(name)->text() + "|";
                     texts += QApplication::focusWidget()->objectName();
                     window->close();
                 }),
                 0);
        QCOMPARE(texts, QString("output file|90|90|Edit3"));
    }

    void folderArgument_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("worksIn");
        QTest::addColumn<QString>("indices");
        for (const FolderArgumentCase& c : kCorvellFolderCases)
            QTest::newRow(c.name) << c.argument << c.worksIn << c.indices;
    }

    // The folder given is the working folder while the window is up, where the run files are
    // looked up, and a run file given sets both index boxes to its index; a folder that is none
    // gets the standard error box, and no window is made.
    void folderArgument() {
        QFETCH(QString, argument);
        QFETCH(QString, worksIn);
        QFETCH(QString, indices);
        TempFolder folder;
        std::filesystem::create_directory("data");
        const std::filesystem::path start = std::filesystem::current_path();
        SetParams({"Corvell", argument.toStdString()});
        if (worksIn.isEmpty()) {
            ModalWatcher watcher;
            int result = -1;
            const std::vector<SeenBox> boxes = watcher.Run([&] { result = CorvellMain(); });
            QCOMPARE(Texts(boxes),
                     QStringList{"error: " + QString::fromStdString(MissingFolderBox())});
            QCOMPARE(boxes.front().title, QString(kBoxTitle));
            QCOMPARE(result, kExitNothingDone);
            QVERIFY(!Form1);
            QCOMPARE(std::filesystem::current_path(), start);
            return;
        }
        std::filesystem::path workingFolder;
        QStringList boxes;
        QCOMPARE(RunCorvellThen([&](QWidget* window) {
                     workingFolder = std::filesystem::current_path();
                     for (const char* name : {"Edit1", "Edit2"})
                         boxes << window->findChild<QLineEdit*>(name)->text();
                     window->close();
                 }),
                 0);
        QCOMPARE(workingFolder, start / worksIn.toStdString());
        QCOMPARE(boxes, (QStringList{indices, indices}));
    }
};

VELMORA_GUI_TEST_MAIN(CorvellProgramTest)
#include "CorvellProgramTest.moc"
