// Mistrel's start-up on the Qt backend, as a user sees it: only message boxes, then the program
// ends; its behaviours are those of every target (tests/support/MistrelBehaviours.h).

#include "GuiTestMain.h"
#include "QtMistrelDriver.h"
#include "RenderedIcon.h"
#include "tests/support/MistrelBehaviours.h"
#include "tests/support/TempFolder.h"

#include <QPushButton>

#include <memory>

// Runs Mistrel in process and checks its icon, its shared behaviours and the window it builds. Qt
// Test calls init and cleanup around each test function and each data row, so every run of Mistrel
// gets a new temporary folder. A QtMistrelDriver local to the test plays the user and reports what
// was seen.
class MistrelTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TempFolder> folder;

  private slots:
    void init() { folder = std::make_unique<TempFolder>(); }
    void cleanup() { folder.reset(); }

    // The boxes and the task bar show Mistrel's own icon.
    void programIconIsMistrels() {
        CompareWithRenderedIcon(QApplication::windowIcon(), PROGRAM_ICON, {ICON_SIZES});
    }

    // Qt Test calls this once, before init, so no temporary folder exists here. A row carries only
    // an index, which behaviour looks up in a second call of MistrelBehaviours; both calls must
    // give the same order, or a row's name would belong to another check.
    void behaviour_data() {
        QTest::addColumn<int>("index");
        const std::vector<MistrelBehaviour> behaviours = MistrelBehaviours();
        for (std::size_t i = 0; i < behaviours.size(); ++i)
            QTest::newRow(behaviours[i].name.c_str()) << static_cast<int>(i);
    }

    // Each of Mistrel's behaviours that every target checks alike.
    void behaviour() {
        QFETCH(int, index);
        QtMistrelDriver mistrel;
        QStringList problems;
        for (const std::string& problem :
             MistrelBehaviours()[static_cast<std::size_t>(index)].check(mistrel))
            problems << QString::fromStdString(problem);
        // Joined, so that one failure shows every problem of the row.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }

    void windowIsBuiltFromItsLayoutButNeverShown() {
        QtMistrelDriver mistrel;
        const MistrelDriver::Seen seen = mistrel.Run({}, {{MistrelDriver::Act::Cancel},
                                                          {MistrelDriver::Act::ClickOk},
                                                          {MistrelDriver::Act::ClickOk}});
        // Returns from the test on failure, before Form1 is dereferenced.
        QVERIFY(seen.windowMade);
        QWidget* window = QtWidget(*Form1);
        QCOMPARE(window->windowTitle(), QString("Results Mistrel"));
        QCOMPARE(window->size(), QSize(365, 168));
        // Equal limits mean the user cannot resize the window.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        auto* button = window->findChild<QPushButton*>("BitBtn1");
        QVERIFY(button);
        QCOMPARE(button, QtWidget(*Form1->BitBtn1));
        QCOMPARE(button->geometry(), QRect(16, 8, 329, 145));
        QCOMPARE(button->text(), QString("&Close"));
        // The button has a font size of its own, 24 pixels against the window's 11, rather than
        // inheriting it.
        QCOMPARE(button->font().pixelSize(), 24);
        QCOMPARE(window->font().pixelSize(), 11);
        QVERIFY(!window->isVisible());
    }
};

VELMORA_GUI_TEST_MAIN(MistrelTest)
#include "MistrelTest.moc"
