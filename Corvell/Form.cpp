#include "Form.h"

#include "Corvell/ProblemLines.h"
#include "Corvell/Program.h"
#include "Files/FullPath.h"
#include "Platform/BusyWindow.h"
#include "Platform/FirstLines.h"
#include "Platform/MessageDlg.h"
#include "Platform/StrToInt.h"

#include <limits>

TForm1* Form1 = nullptr;

namespace {

// The output-file box's text in the layout: still there means no file was chosen.
const char* const kNoOutputFile = "output file";
// The most problem lines a box lists; the batch tool lists them all.
constexpr std::size_t kBoxLines = 20;

// The index box's integer; a text that is not one is named with its box and what it takes.
int IndexIn(const TEdit& box, const char* name) {
    try {
        return StrToInt(box.Text());
    } catch (const EConvertError& error) {
        throw EConvertError(error.Message() + "\n" + name + ": type an integer from " +
                            std::to_string(std::numeric_limits<int>::min()) + " to " +
                            std::to_string(std::numeric_limits<int>::max()) + ".");
    }
}

// The command that lists every problem of the run, for a box that shows only the first.
std::string ListingCommand(int startIndex, int endIndex, const std::string& outputPath) {
    const std::string output =
        outputPath.find(' ') == std::string::npos ? outputPath : "\"" + outputPath + "\"";
    return "velmora tabulate " + std::to_string(startIndex) + " " + std::to_string(endIndex) + " " +
           output;
}

void ErrorBox(const std::string& text) {
    MessageDlg(text, mtError, TMsgDlgButtons() << mbOK);
}

// The report's problem, the report named by its full path.
std::string ReportProblem(const Problem& report) {
    return ProblemText({FullPath(report.file), 0, report.message, report.sentence});
}

// Where and why the report could not be written: its full path and the system's reason.
std::string UnwritableReport(const Problem& report) {
    if (report.file.empty())
        return "The output file box is empty.";
    return ReportProblem(report);
}

// Asks whether the file that the report would replace, which is not a peak report, may go.
bool ReplaceAllowed(const Problem& refusal) {
    return MessageDlg(ReportProblem(refusal) + ".\nReplace it with the peak report?",
                      mtConfirmation, TMsgDlgButtons() << mbYes << mbNo) == mrYes;
}

// The box of the run files that were missing or incomplete: the folder they were looked for
// in, each problem as the batch tool writes it (the first lines, and how many more), and the
// summary.
std::string MissingRunFiles(const TFirstLines& lines, const std::string& summary,
                            const std::string& command) {
    return "Some run files were missing or incomplete:\nFolder looked in: " + CurrentFolder() +
           "\n" + lines.Text("; " + command + " lists them all") + "\n" + summary;
}

} // namespace

// cppcheck-suppress uninitMemberVar ; the published fields are bound while TForm is built
TForm1::TForm1(TComponent* Owner) : TForm(Owner, Published()) {
    SetOnDropFiles([this](TObject*, const std::vector<std::string>& paths) { DropFolder(paths); });
}

// A folder, or a run file, dropped on the window becomes the working folder, as when given
// to the program; not while a run reads in the one it has.
void TForm1::DropFolder(const std::vector<std::string>& paths) {
    if (!ProcessButton->Enabled())
        return;
    if (const std::string refused = EnterFolderArgument(paths, "Corvell", RunFilesOfFolder());
        !refused.empty())
        ErrorBox(refused);
}

const TPublished& TForm1::Published() {
    static const TPublished published =
        TPublished("TFORM1", "TForm1")
            .Field("GroupBox2", &TForm1::GroupBox2)
            .Field("ProcessButton", &TForm1::ProcessButton)
            .Field("BitBtn2", &TForm1::BitBtn2)
            .Field("Label3", &TForm1::Label3)
            .Field("Edit3", &TForm1::Edit3)
            .Field("SpeedButton3", &TForm1::SpeedButton3)
            .Field("SaveDialog1", &TForm1::SaveDialog1)
            .Field("GroupBox1", &TForm1::GroupBox1)
            .Field("Label1", &TForm1::Label1)
            .Field("Edit1", &TForm1::Edit1)
            .Field("Label2", &TForm1::Label2)
            .Field("Edit2", &TForm1::Edit2)
            .Handler("SpeedButton3Click", &TForm1::SpeedButton3Click)
            .Handler("BitBtn2Click", &TForm1::BitBtn2Click)
            .Handler("ProcessButtonClick", &TForm1::ProcessButtonClick);
    return published;
}

void TForm1::SpeedButton3Click(TObject*) {
    SaveDialog1->SetFileName(" ");
    SaveDialog1->SetFilterIndex(1);
    SaveDialog1->SetFilter("Output file (*.txt)|*.txt|All files (*.*) |*.*");
    if (!SaveDialog1->Execute())
        return;
    // The window's own box for any failure to take the name, out of memory included, rather
    // than the standard error box.
    try {
        Edit3->SetText(SaveDialog1->FileName());
        ChosenOutput = SaveDialog1->FileName();
    } catch (...) {
        ErrorBox("Unable to do stuff??");
    }
}

void TForm1::BitBtn2Click(TObject*) {
    Close();
}

void TForm1::ProcessButtonClick(TObject*) {
    if (Edit3->Text() == kNoOutputFile) {
        ErrorBox("Unable to process, insufficient info!!\nType the output file's name in the "
                 "Output file box, or pick the file with the disk button beside it.");
        return;
    }
    Tabulator = std::make_unique<TDataStore>();
    const std::string outputPath = Edit3->Text();
    const int endIndex = IndexIn(*Edit2, "End index");
    const int startIndex = IndexIn(*Edit1, "Start index");
    TFirstLines lines(kBoxLines);
    TProblemLines runFiles([&lines](const std::string& line) { lines.Add(line); });
    Tabulator->SetProblemHandler([&](const Problem& problem) {
        if (Tabulator->LastFailure() == TDataStore::Failure::None)
            runFiles.Add(problem); // else the report's own, told by its box
    });
    // A file picked in the save dialog has been confirmed there.
    Tabulator->SetReplaceAny(outputPath == ChosenOutput);
    RunOutcome run = TabulateAlive(startIndex, endIndex, outputPath);
    if (Tabulator->LastFailure() == TDataStore::Failure::OutputNotReport && !run.closeAsked) {
        if (!ReplaceAllowed(Tabulator->LastFailureProblem()))
            return; // the user keeps the file: nothing was written
        Tabulator->SetReplaceAny(true);
        run = TabulateAlive(startIndex, endIndex, outputPath);
    }
    runFiles.Flush();
    if (Tabulator->LastFailure() == TDataStore::Failure::Stopped) {
        ReportStop(outputPath, startIndex, endIndex, Tabulator->RowsWritten());
    } else if (ReportFailure(run.written)) {
        if (runFiles.Files() > 0)
            ErrorBox(MissingRunFiles(lines, runFiles.Summary(startIndex, endIndex),
                                     ListingCommand(startIndex, endIndex, outputPath)));
        std::string done = "Finished processing.";
        if (startIndex > endIndex)
            done += "\n" + TDataStore::StartAboveEnd(startIndex, endIndex);
        MessageDlg(done, mtInformation, TMsgDlgButtons() << mbOK);
    }
    if (run.closeAsked)
        Close();
}

// Runs the tabulation with the window kept alive: its progress in the caption, the inputs
// disabled, and any way of closing the window a request to stop after the row being written.
TForm1::RunOutcome TForm1::TabulateAlive(int startIndex, int endIndex,
                                         const std::string& outputPath) {
    RunOutcome run;
    TBusyWindow busy(*this, {Edit3, ProcessButton, Edit1, Edit2, SpeedButton3},
                     [this] { Tabulator->Stop(); });
    Tabulator->SetProgressHandler(
        [&busy](std::int64_t rows, std::int64_t all) { busy.Update(rows, all); });
    Tabulator->SetWaitHandler(
        [&busy](std::int64_t rows, std::int64_t all) { busy.Update(rows, all); });
    run.written = Tabulator->Tabulate(startIndex, endIndex, outputPath.c_str());
    run.closeAsked = busy.CloseAsked();
    return run;
}

// The run was stopped after rowsWritten rows: what the report holds, and that it is not whole.
void TForm1::ReportStop(const std::string& outputPath, int startIndex, int endIndex,
                        std::int64_t rowsWritten) {
    MessageDlg("Stopped: " + outputPath + " holds " +
                   TDataStore::RowsHeld(startIndex, endIndex, rowsWritten, "runs") + ".",
               mtInformation, TMsgDlgButtons() << mbOK);
}

// Tells why the report was not written, if it was not; true when it was.
bool TForm1::ReportFailure(bool written) {
    if (Tabulator->LastFailure() == TDataStore::Failure::OutputIsRunFile) {
        ErrorBox("Unable to process, the output file is one of the run files.\n" +
                 ReportProblem(Tabulator->LastFailureProblem()));
        return false;
    }
    if (!written)
        ErrorBox("Unable to write output file.\n" +
                 UnwritableReport(Tabulator->LastFailureProblem()));
    return written;
}
