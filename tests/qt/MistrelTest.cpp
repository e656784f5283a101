// Mistrel's start-up, as a user sees it: only message boxes, then the program ends.

#include "Files/CommitFile.h"
#include "Files/FileIdentity.h"
#include "GuiTestMain.h"
#include "Mistrel/Form.h"
#include "Mistrel/Program.h"
#include "ModalWatcher.h"
#include "Platform/ParamStr.h"
#include "Platform/WorkingFolder.h"
#include "RenderedIcon.h"
#include "tests/support/GuiCases.h"
#include "tests/support/NamesBeyondAscii.h"
#include "tests/support/TempFolder.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

const QString kDone = QString("information: ") + kProcessingComplete;

// The completion box after a sort in the working folder.
QString Sorted(int sorted, int skipped = 0) {
    return QString::fromStdString("information: " +
                                  SortedBox(sorted, skipped, std::filesystem::current_path()));
}

QString NoTable() {
    return "error: " + QString::fromStdString(NoResultsTableBox());
}

QString NotTheTable(const std::filesystem::path& file) {
    return "error: " + QString::fromStdString(NotTheTableBox(file));
}

// What the user saw of an open dialog.
struct SeenDialog {
    QString title;
    std::filesystem::path folder;
    QStringList filters;
    QString filter; // the one selected
};

// Types text into box key by key; keys beyond ASCII as a keyboard layout gives them, by their
// text alone.
void Type(QWidget* box, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(box, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Whether keys typed now go to box.
bool HasFocus(QWidget* box) {
    return QApplication::focusWidget() == box &&
           QGuiApplication::focusWindow() == box->window()->windowHandle();
}

bool Closed(const QWidget* dialog) {
    return !dialog || !dialog->isVisible();
}

SeenDialog Read(QFileDialog* dialog) {
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    QStringList filters;
    for (int i = 0; i < types->count(); ++i)
        filters << types->itemText(i);
    return {dialog->windowTitle(), dialog->directory().absolutePath().toStdString(), filters,
            types->currentText()};
}

QStringList PickTableFilters() {
    QStringList filters;
    for (const std::string& filter : kPickTableFilters)
        filters << QString::fromStdString(filter);
    return filters;
}

} // namespace

class MistrelTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TempFolder> folder;
    ModalWatcher watcher;

    std::vector<SeenDialog> dialogs; // the open dialogs of the last RunMistrel, in order

    // The user types the full path of file into the dialog's name box and presses Enter, or,
    // for an empty path, presses Esc; either closes the dialog. Keys reach the name box once it
    // has the focus, which on X comes a while after the dialog is shown; typed before, they
    // would reach the box, but the dialog would take the names typed on the way for picks.
    void Pick(QFileDialog* dialog, const std::filesystem::path& file) {
        dialogs.push_back(Read(dialog));
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!QTest::qWaitFor([&] { return HasFocus(name); }, 5000)) {
            watcher.PressOk(dialog); // fails on it, and closes it
            return;
        }
        if (!file.empty())
            Type(name, QString::fromStdString(Utf8(file)));
        QTest::keyClick(name, file.empty() ? Qt::Key_Escape : Qt::Key_Return);
        QPointer<QFileDialog> open = dialog;
        if (!QTest::qWaitFor([&] { return Closed(open.data()); }, 5000))
            watcher.PressOk(dialog);
    }

    // Runs the program's entry function and compares the boxes it showed with expected,
    // checking that nothing else was ever visible, that the entry function returned status and
    // that the window was made (and never shown) when the status is 0, and not made otherwise.
    // Each open dialog that comes up is given the next of picks; any more fail the test.
    void RunMistrel(const QStringList& expected, int status = 0,
                    const std::vector<std::filesystem::path>& picks = {}) {
        int result = -1;
        Form1 = nullptr;
        dialogs.clear();
        const std::vector<SeenBox> boxes =
            watcher.Run([&] { result = MistrelMain(); },
                        [&](QWidget* modal) {
                            auto* dialog = qobject_cast<QFileDialog*>(modal);
                            if (dialog && dialogs.size() < picks.size())
                                Pick(dialog, picks[dialogs.size()]);
                            else
                                watcher.PressOk(modal);
                        });
        QCOMPARE(Texts(boxes), expected);
        QCOMPARE(dialogs.size(), picks.size());
        for (const SeenBox& box : boxes) {
            QCOMPARE(box.title, QString(kBoxTitle));
            QVERIFY(!box.windowsVisible);
        }
        QCOMPARE(result, status);
        QVERIFY(status == 0 ? Form1 && !Form1->Visible() : !Form1);
    }

  private slots:
    void init() {
        folder = std::make_unique<TempFolder>();
        SetParams({ParamStr(0)});
    }
    void cleanup() { folder.reset(); }

    // The boxes and the task bar show Mistrel's own icon.
    void programIconIsMistrels() {
        CompareWithRenderedIcon(QApplication::windowIcon(), PROGRAM_ICON, {ICON_SIZES});
    }

    // Without a table, the open dialog comes first, in the working folder; cancelled, the sort
    // goes on there and says that the table is missing.
    void withoutATableTheDialogCancelledThenTwoBoxesAndNoFiles() {
        WriteFile("vat01.txt", "old");
        RunMistrel({NoTable(), kDone}, 0, {{}});
        QCOMPARE(dialogs[0].title, QString(kPickTableTitle));
        QCOMPARE(dialogs[0].folder, folder->Path());
        QCOMPARE(dialogs[0].filters, PickTableFilters());
        QCOMPARE(dialogs[0].filter, PickTableFilters()[0]);
        QCOMPARE(std::filesystem::current_path(), folder->Path());
        QCOMPARE(ReadFile("vat01.txt"), std::string("old"));
        QVERIFY(!std::filesystem::exists("vat02.txt"));
    }

    // The table picked is sorted in its folder, which becomes the working folder; nothing is
    // written where Mistrel started.
    void tablePickedInTheDialogIsSortedInItsFolder() {
        const std::filesystem::path picked = folder->Path() / FolderNamesBeyondAscii()[0];
        std::filesystem::create_directory(picked);
        WriteFile(picked / "Testdata.txt", "header\n" + ResultsRecord(3, "-10"));
        RunMistrel({QString::fromStdString("information: " + SortedBox(1, 0, picked))}, 0,
                   {picked / "Testdata.txt"});
        QCOMPARE(std::filesystem::current_path(), picked);
        QCOMPARE(ReadFile(picked / "vat03.txt"), std::string("3 ; ;0.5 ; ; ; ; ;1 ;\n"));
        QVERIFY(!std::filesystem::exists(folder->Path() / "vat03.txt"));
    }

    // A file of another name is refused, and the dialog comes again in its folder: there the
    // table is picked, or the dialog cancelled, and the sort says the table is missing where
    // Mistrel started, even when the folder of the file refused holds one.
    void aFileOfAnotherNameIsRefusedAndTheDialogComesAgain() {
        const std::filesystem::path other = folder->Path() / "other";
        std::filesystem::create_directory(other);
        WriteFile(other / "results.txt", "header\n" + ResultsRecord(3, "-10"));
        WriteFile(other / "Testdata.txt", "header\n" + ResultsRecord(3, "-10"));
        RunMistrel({NotTheTable(other / "results.txt"), NoTable(), kDone}, 0,
                   {other / "results.txt", {}});
        QCOMPARE(dialogs[1].folder, other);
        QCOMPARE(std::filesystem::current_path(), folder->Path());
        QVERIFY(!std::filesystem::exists(other / "vat03.txt"));

        RunMistrel({NotTheTable(other / "results.txt"),
                    QString::fromStdString("information: " + SortedBox(1, 0, other))},
                   0, {other / "results.txt", other / "Testdata.txt"});
        QCOMPARE(ReadFile(other / "vat03.txt"), std::string("3 ; ;0.5 ; ; ; ; ;1 ;\n"));
    }

    void withATableOnlyTheCompletionBox() {
        WriteFile("Testdata.txt", "header\n" + ResultsRecord(3, "-10"));
        RunMistrel({Sorted(1)});
        QCOMPARE(ReadFile("vat03.txt"), std::string("3 ; ;0.5 ; ; ; ; ;1 ;\n"));
        QVERIFY(std::filesystem::exists("vat15.txt"));
    }

    void malformedTableIsNamedAndNothingWritten() {
        WriteFile("Testdata.txt", "header\n" + ResultsRecord(3, "-10") + "1 2 x w 2 w w w w w 1\n");
        RunMistrel({"error: Testdata.txt:3: field 3 is \"x\", which is not an integer; a record "
                    "is 11 fields separated by white space, of which 1, 2 and 3 are integers and "
                    "5 and 11 numbers; no group file was changed",
                    kDone});
        QVERIFY(!std::filesystem::exists("vat03.txt"));
    }

    void malformedTableAfterSkippedRecordsIsNamedByItsReason() {
        std::string table = "header\n";
        for (int i = 0; i < 12; ++i)
            table += ResultsRecord(20 + i, "2");
        WriteFile("Testdata.txt", table + "1 2 3 w 2 w w w w w 0,5\n");
        RunMistrel({"error: Testdata.txt:14: field 11 (value) is \"0,5\", which is not a number "
                    "(a decimal comma? numbers need a full stop); a record is 11 fields "
                    "separated by white space, of which 1, 2 and 3 are integers and 5 and 11 "
                    "numbers; no group file was changed",
                    kDone});
        QVERIFY(!std::filesystem::exists("vat02.txt"));
    }

    void skippedRecordsAreListed() {
        std::string table = "header\n" + ResultsRecord(3, "-10");
        for (int i = 0; i < 12; ++i)
            table += ResultsRecord(20 + i, "2");
        WriteFile("Testdata.txt", table);
        QString expected = "error: Some records were skipped or group files could not be written:";
        for (int i = 0; i < 10; ++i)
            expected += QString("\nTestdata.txt:%1: record skipped: field 2 (group) is %2, outside "
                                "1 to 15")
                            .arg(i + 3)
                            .arg(20 + i);
        RunMistrel({expected + "\nand 2 more", Sorted(1, 12)});
        QCOMPARE(ReadFile("vat03.txt"), std::string("3 ; ;0.5 ; ; ; ; ;1 ;\n"));
    }

    void tableWithoutRecordsChangesNoGroupFile() {
        WriteFile("Testdata.txt", "header only\n");
        WriteFile("vat01.txt", "old");
        RunMistrel({QString("information: ") + kNoRecordsBox});
        QCOMPARE(ReadFile("vat01.txt"), std::string("old"));
        QVERIFY(!std::filesystem::exists("vat02.txt"));
    }

    void aGroupFileInTheWayChangesNoGroupFile() {
        WriteFile("Testdata.txt", "header\n" + ResultsRecord(3, "-10"));
        WriteFile("vat01.txt", "old");
        std::filesystem::create_directory("vat03.txt");
        RunMistrel({QString("error: ") + kGroupFileInTheWayBox, kDone});
        QCOMPARE(ReadFile("vat01.txt"), std::string("old"));
        QVERIFY(!std::filesystem::exists("vat02.txt"));
    }

    // What a crash left of a sort is settled before the next one sorts, and a box says how.
    void leftoversOfASortCutShortBeforeItsCommitAreUndone() {
        WriteFile("Testdata.txt", "header\n" + ResultsRecord(3, "-10"));
        WriteFile("vat03.txt", "old");
        WriteFile("vat03.txt.~99-0000abcd.new", "half");
        WriteFile("vat03.txt.new", "not ours");
        RunMistrel({"information: The last sort was cut short before it had replaced the group "
                    "files; it has been undone, and vat01.txt to vat15.txt are as they were "
                    "before it.",
                    Sorted(1)});
        QCOMPARE(ReadFile("vat03.txt"), std::string("3 ; ;0.5 ; ; ; ; ;1 ;\n"));
        QVERIFY(!std::filesystem::exists("vat03.txt.~99-0000abcd.new"));
        QCOMPARE(ReadFile("vat03.txt.new"), std::string("not ours"));
    }

    void aCommitThatACrashCutShortIsCompleted() {
        WriteFile("Testdata.txt", "header only\n");
        WriteFile("vat01.txt", "old");
        WriteFile("vat01.txt.~99-0000abcd.old", "old");
        WriteFile("vat02.txt", "new 2");
        WriteFile("vat01.txt.~99-0000abce.new", "new 1");
        const std::optional<FileIdentity> first = IdentityOf("vat01.txt.~99-0000abce.new");
        const std::optional<FileIdentity> second = IdentityOf("vat02.txt");
        QVERIFY(first && second);
        WriteFile(
            TCommitFile::kName,
            "staged files 1\nvat01.txt\tvat01.txt.~99-0000abce.new\tvat01.txt.~99-0000abcd.old"
            "\t" +
                std::to_string(first->device) + "\t" + std::to_string(first->file) +
                "\nvat02.txt\tvat02.txt.~99-0000abcf.new\t\t" + std::to_string(second->device) +
                "\t" + std::to_string(second->file) + "\nend\n");
        RunMistrel({"information: The last sort was cut short while it replaced the group files; "
                    "it has now been completed, and vat01.txt to vat15.txt hold its results.",
                    QString("information: ") + kNoRecordsBox});
        QCOMPARE(ReadFile("vat01.txt"), std::string("new 1"));
        QCOMPARE(ReadFile("vat02.txt"), std::string("new 2"));
        QCOMPARE(std::distance(std::filesystem::directory_iterator("."),
                               std::filesystem::directory_iterator()),
                 3);
    }

    void headerLineThatReadsAsARecordIsListed() {
        WriteFile("Testdata.txt", kHeaderlessTable);
        RunMistrel({QString("error: ") + kHeaderlessBox, Sorted(1)});
        QCOMPARE(ReadFile("vat03.txt"), std::string("3 ; ;2 ; ; ; ; ;4 ;\n"));
    }

    void folderArgument_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("worksIn");
        for (const FolderArgumentCase& c : kMistrelFolderCases)
            QTest::newRow(c.name) << c.argument << c.worksIn;
    }

    // The folder given, or the table in it, is where Mistrel sorts; a folder that is none gets
    // the standard error box, and nothing is written anywhere.
    void folderArgument() {
        QFETCH(QString, argument);
        QFETCH(QString, worksIn);
        const std::filesystem::path start = std::filesystem::current_path();
        std::filesystem::create_directory("data");
        WriteFile("data/Testdata.txt", "header\n" + ResultsRecord(3, "-10"));
        SetParams({"Mistrel", argument.toStdString()});
        if (worksIn.isEmpty()) {
            RunMistrel({"error: " + QString::fromStdString(MissingFolderBox())}, kExitNothingDone);
            QCOMPARE(std::filesystem::current_path(), start);
            QVERIFY(!std::filesystem::exists("data/vat03.txt"));
        } else {
            RunMistrel({QString::fromStdString("information: " +
                                               SortedBox(1, 0, start / worksIn.toStdString()))});
            QCOMPARE(std::filesystem::current_path(), start / worksIn.toStdString());
            QCOMPARE(ReadFile(start / "data/vat03.txt"), std::string("3 ; ;0.5 ; ; ; ; ;1 ;\n"));
        }
        QVERIFY(!std::filesystem::exists(start / "vat03.txt"));
    }

    void windowIsBuiltFromItsLayoutButNeverShown() {
        RunMistrel({NoTable(), kDone}, 0, {{}});
        QWidget* window = QtWidget(*Form1);
        QCOMPARE(window->windowTitle(), QString("Results Mistrel"));
        QCOMPARE(window->size(), QSize(365, 168));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        auto* button = window->findChild<QPushButton*>("BitBtn1");
        QVERIFY(button);
        QCOMPARE(button, QtWidget(*Form1->BitBtn1));
        QCOMPARE(button->geometry(), QRect(16, 8, 329, 145));
        QCOMPARE(button->text(), QString("&Close"));
        QCOMPARE(button->font().pixelSize(), 24);
        QCOMPARE(window->font().pixelSize(), 11);
        QVERIFY(!window->isVisible());
    }
};

VELMORA_GUI_TEST_MAIN(MistrelTest)
#include "MistrelTest.moc"
