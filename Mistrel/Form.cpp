#include "Form.h"

#include "Files/FullPath.h"
#include "Files/StagingFolder.h"
#include "Platform/MessageDlg.h"
#include "Text/Counted.h"

#include <vector>

TForm1* Form1 = nullptr;

namespace {

void Box(const std::string& text, TMsgDlgType type) {
    MessageDlg(text, type, TMsgDlgButtons() << mbOK);
}

std::vector<std::string> GroupFileNames() {
    std::vector<std::string> names;
    for (int group = 1; group <= TDataManip::kGroups; ++group)
        names.push_back(TDataManip::GroupFileName(group));
    return names;
}

// The box that says what became of a sort that a crash cut short while it replaced the group
// files, before this one sorts.
void ReportRecovery(Recovery recovered) {
    const std::string files =
        TDataManip::GroupFileName(1) + " to " + TDataManip::GroupFileName(TDataManip::kGroups);
    if (recovered == Recovery::Completed)
        Box("The last sort was cut short while it replaced the group files; it has now been "
            "completed, and " +
                files + " hold its results.",
            mtInformation);
    else if (recovered == Recovery::Undone)
        Box("The last sort was cut short before it had replaced the group files; it has been "
            "undone, and " +
                files + " are as they were before it.",
            mtInformation);
}

} // namespace

// cppcheck-suppress uninitMemberVar ; the published fields are bound while TForm is built
TForm1::TForm1(TComponent* Owner)
    : TForm(Owner, Published()), Sorter(std::make_unique<TDataManip>()) {
    // Held until the sort ends: a second sort of the folder is refused meanwhile.
    const TStagingFolder folder(GroupFileNames());
    if (!folder.Ready()) {
        Box(folder.Refusal() + (folder.Recovered() == Recovery::Failed
                                    ? "; the sort did not run, and the next one tries again"
                                    : "; no group file was changed"),
            mtError);
        Box(CompletionText(false), mtInformation);
        return;
    }
    ReportRecovery(folder.Recovered());
    TFirstLines lines;
    Problem last;
    Sorter->SetProblemHandler([&](const Problem& problem) {
        last = problem;
        lines.Add(ProblemText(problem));
    });
    const bool written = Sorter->Run();
    ReportProblems(written, lines, last);
    Box(CompletionText(written), mtInformation);
}

// The completion box: what the sort did, if it wrote the group files; a table without records
// to sort has changed nothing, which the box says.
std::string TForm1::CompletionText(bool written) const {
    std::string done = "File processing complete.";
    if (!written)
        return done;
    if (Sorter->RecordsFiled() == 0)
        return done + "\n" + TDataManip::kNoRecords;
    std::string text = done + "\n" + Counted(Sorter->RecordsFiled(), "record") +
                       " sorted into the group files " + TDataManip::GroupFileName(1) + " to " +
                       TDataManip::GroupFileName(TDataManip::kGroups) + " in " + CurrentFolder();
    if (Sorter->RecordsSkipped() > 0)
        text += "\n" + Counted(Sorter->RecordsSkipped(), "record") + " skipped";
    return text;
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

// One error box before the completion box, when anything went wrong. A table that cannot be
// opened is named by its full path, as the working folder may not be the one the user thinks;
// a refused table is named by its one reason, the last problem, which follows any records
// skipped before it.
void TForm1::ReportProblems(bool written, const TFirstLines& lines, const Problem& last) {
    if (Sorter->LastFailure() == TDataManip::Failure::TableUnopenable)
        return Box("Unable to open input file.\n" +
                       ProblemText({FullPath(last.file), last.line, last.message}),
                   mtError);
    if (!written)
        Box(ProblemText(last), mtError);
    else if (!lines.Empty())
        Box("Some records were skipped or group files could not be written:\n" + lines.Text(),
            mtError);
}
