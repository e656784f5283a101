#include "Form.h"

#include "Platform/BusyWindow.h"
#include "Platform/MessageDlg.h"
#include "Platform/StrToInt.h"
#include "Text/FullPath.h"

TForm1* Form1 = nullptr;

namespace {

// The output-file box's text in the layout: still there means no file was chosen.
const char* const kNoOutputFile = "output file";

void ErrorBox(const std::string& text) {
    MessageDlg(text, mtError, TMsgDlgButtons() << mbOK, 0);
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
                      mtConfirmation, TMsgDlgButtons() << mbYes << mbNo, 0) == mrYes;
}

} // namespace

// cppcheck-suppress uninitMemberVar ; the published fields are bound while TForm is built
TForm1::TForm1(TComponent* Owner) : TForm(Owner, Published()) {}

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
        ErrorBox("Unable to process, insufficient info!!");
        return;
    }
    Tabulator = std::make_unique<TDataStore>();
    const std::string outputPath = Edit3->Text();
    const int endIndex = StrToInt(Edit2->Text());
    const int startIndex = StrToInt(Edit1->Text());
    TFirstTenLines runFiles;
    std::string lastFile; // a run file's problems come one after another: list it once
    Tabulator->SetProblemHandler([&](const Problem& problem) {
        if (Tabulator->LastFailure() != TDataStore::Failure::None)
            return; // the report's own, told by its box
        if (problem.file != lastFile)
            runFiles.Add(problem.file);
        lastFile = problem.file;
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
    if (Tabulator->LastFailure() == TDataStore::Failure::Stopped)
        ReportStop(outputPath, startIndex, endIndex, Tabulator->RowsWritten());
    else
        ReportOutcome(run.written, runFiles);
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
               mtInformation, TMsgDlgButtons() << mbOK, 0);
}

// runFiles holds the names of the run files that were missing or incomplete.
void TForm1::ReportOutcome(bool written, const TFirstTenLines& runFiles) {
    if (Tabulator->LastFailure() == TDataStore::Failure::OutputIsRunFile)
        return ErrorBox("Unable to process, the output file is one of the run files.");
    if (!written)
        return ErrorBox("Unable to write output file.\n" +
                        UnwritableReport(Tabulator->LastFailureProblem()));
    if (!runFiles.Empty())
        ErrorBox("Some run files were missing or incomplete:\nFolder looked in: " +
                 CurrentFolder() + "\n" + runFiles.Text());
    MessageDlg("Finished processing.", mtInformation, TMsgDlgButtons() << mbOK, 0);
}
