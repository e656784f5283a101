#include "Form.h"

#include "Files/FullPath.h"
#include "Files/StagingFolder.h"
#include "Platform/Application.h"
#include "Platform/BusyWindow.h"
#include "Platform/MessageDlg.h"
#include "Text/Counted.h"
#include "Text/ShellWord.h"

#include <chrono>
#include <vector>

TForm1* Form1 = nullptr;

namespace {

const char* const kDone = "File processing complete.";

// How long a sort goes on before its window shows: a small table's is over before.
constexpr std::chrono::milliseconds kUnseen{200};
// How often the sort looks at the clock and the events: every so many records or lines.
constexpr std::int64_t kLookEvery = 1024;

void Box(const std::string& text, TMsgDlgType type) {
    MessageDlg(text, type, TMsgDlgButtons() << mbOK);
}

std::vector<std::string> GroupFileNames() {
    std::vector<std::string> names;
    for (int group = 1; group <= TDataManip::kGroups; ++group)
        names.push_back(TDataManip::GroupFileName(group));
    return names;
}

std::string GroupFiles() {
    return TDataManip::GroupFileName(1) + " to " + TDataManip::GroupFileName(TDataManip::kGroups);
}

// The box that says what became of a sort that a crash cut short while it replaced the group
// files, before this one sorts.
void ReportRecovery(Recovery recovered) {
    if (recovered == Recovery::Completed)
        Box("The last sort was cut short while it replaced the group files; it has now been "
            "completed, and " +
                GroupFiles() + " hold its results.",
            mtInformation);
    else if (recovered == Recovery::Undone)
        Box("The last sort was cut short before it had replaced the group files; it has been "
            "undone, and " +
                GroupFiles() + " are as they were before it.",
            mtInformation);
}

// A problem as a box shows it: the results table by its full path, as the working folder may
// not be the one the user thinks.
std::string BoxText(const Problem& problem, const std::string& table) {
    if (problem.file != table)
        return ProblemText(problem);
    return ProblemText({FullPath(problem.file), problem.line, problem.message});
}

} // namespace

// cppcheck-suppress uninitMemberVar ; the published fields are bound while TForm is built
TForm1::TForm1(TComponent* Owner)
    : TForm(Owner, Published()), Sorter(std::make_unique<TDataManip>(tableName)) {
    // Held until the sort ends: a second sort of the folder is refused meanwhile.
    const TStagingFolder folder(GroupFileNames());
    if (!folder.Ready()) {
        const bool failed = folder.Recovered() == Recovery::Failed;
        Box(folder.Refusal() + (failed ? "; the sort did not run, and the next one tries again"
                                       : "; no group file was changed"),
            mtError);
        Box(std::string(kDone) + "\n" + FullPath(tableName) + " was not sorted." +
                (failed ? "" : "\nNo group file was changed."),
            mtWarning);
        return;
    }
    ReportRecovery(folder.Recovered());
    Sort();
}

// Sorts the table and reports: the problems, then the completion box.
void TForm1::Sort() {
    TFirstLines lines;
    Problem last;
    Sorter->SetProblemHandler([&](const Problem& problem) {
        last = problem;
        // A line of the table skipped has its number; a group file passed over has none.
        (problem.line > 0 ? recordsSkipped : groupFilesPassedOver) = true;
        lines.Add(ProblemText(problem));
    });
    const bool written = RunAlive();
    ReportProblems(written, lines, last);
    ReportCompletion(written);
}

// Runs the sort with the window alive: shown once the sort has taken a while, with the records
// read and then the group file lines written in its caption, and the busy cursor; any way of
// closing it asks the sort to stop, which it does unless the group files are already taking
// their places. Hidden again before the boxes.
bool TForm1::RunAlive() {
    TBusyWindow busy(*this, {}, [this] { Sorter->Stop(); });
    const auto start = std::chrono::steady_clock::now();
    const auto show = [&](const std::string& progress) {
        if (!Visible() && std::chrono::steady_clock::now() - start >= kUnseen)
            Show();
        busy.Update(progress);
    };
    Sorter->SetReadHandler([&](std::int64_t read) {
        if (read % kLookEvery == 0)
            show(Counted(read, "record") + " read");
    });
    Sorter->SetProgressHandler([&](std::int64_t lines, std::int64_t all) {
        if (lines % kLookEvery == 0 || lines == all)
            show(Counted(lines, "group file line", all) + " written");
    });
    const bool written = Sorter->Run();
    // A close asked while the group files took their places is taken now, and changes nothing.
    Application->ProcessMessages();
    if (Visible())
        Hide();
    return written;
}

// The completion box, and the status that goes with it, as the batch tool's: what the sort did,
// if it wrote the group files, with information; a warning that no group file changed when the
// sort did not write them, or the table held no records to sort.
void TForm1::ReportCompletion(bool written) {
    const std::string done = kDone;
    const std::string table = FullPath(tableName);
    if (Sorter->LastFailure() == TDataManip::Failure::Stopped) {
        status = kExitNothingDone;
        const int group = Sorter->StoppedInGroup();
        return Box(done + "\nStopped while " +
                       (group == 0
                            ? "reading " + table
                            : "writing " + TDataManip::GroupFileName(group) + " from " + table) +
                       ".\nNo group file was changed.",
                   mtWarning);
    }
    if (!written) {
        status = kExitNothingDone;
        return Box(done + "\n" + table + " was not sorted.\nNo group file was changed.", mtWarning);
    }
    if (Sorter->RecordsFiled() == 0) {
        status = kExitProblems;
        return Box(done + "\n" + table + " holds no records; no group file was changed", mtWarning);
    }
    status = Sorter->GroupFilesWritten() == 0         ? kExitNothingDone
             : recordsSkipped || groupFilesPassedOver ? kExitProblems
                                                      : kExitDone;
    std::string text = done + "\n" + Counted(Sorter->RecordsFiled(), "record") + " of " + table +
                       " sorted into the group files " + GroupFiles() + " beside it";
    if (Sorter->RecordsSkipped() > 0)
        text += "\n" + Counted(Sorter->RecordsSkipped(), "record") + " skipped";
    Box(text, mtInformation);
}

const TPublished& TForm1::Published() {
    static const TPublished published = TPublished("TFORM1", "TForm1")
                                            .Field("BitBtn1", &TForm1::BitBtn1)
                                            .Handler("BitBtn1Click", &TForm1::BitBtn1Click);
    return published;
}

void TForm1::BitBtn1Click(TObject*) {
    Close();
}

// One error box before the completion box, when anything went wrong; none after a stop, which
// the completion box tells. A table that cannot be opened or is refused is named by its full
// path; a refused table by its one reason, the last problem, which follows any records skipped
// before it. The list of problems of a sort that wrote the group files shows the first few, and
// then how to see them all.
void TForm1::ReportProblems(bool written, const TFirstLines& lines, const Problem& last) {
    if (Sorter->LastFailure() == TDataManip::Failure::Stopped)
        return;
    if (Sorter->LastFailure() == TDataManip::Failure::TableUnopenable)
        return Box("Unable to open input file.\n" + BoxText(last, tableName), mtError);
    if (!written)
        Box(BoxText(last, tableName), mtError);
    else if (!lines.Empty())
        Box(ProblemsHeading() + "\n" + lines.Text(ToListThemAll()), mtError);
}

// What the list holds: records skipped (a header line among them), group files not written, or
// both; the table by its full path.
std::string TForm1::ProblemsHeading() const {
    const std::string skipped = "Some records of " + FullPath(tableName) + " were skipped";
    if (!groupFilesPassedOver)
        return skipped + ":";
    if (!recordsSkipped)
        return "Some group files were not written:";
    return skipped + ", and some group files were not written:";
}

// What follows "and N more": the batch tool's command that lists every problem, which sorts the
// table again into the same group files; it reads Testdata.txt only.
std::string TForm1::ToListThemAll() const {
    if (tableName != TDataManip::kTableName)
        return ". The batch tool velmora lists them all, but it sorts only a table named " +
               std::string(TDataManip::kTableName) +
               ": copy the table under that name into a folder of its own, and sort it there "
               "with velmora sort.";
    return ". To list them all, sort the table again from a shell, into the same group "
           "files:\nvelmora -C " +
           ShellWord(CurrentFolder()) + " sort";
}
