#include "Form.h"

#include "Corvell/ExistingOutput.h"
#include "Corvell/ProblemLines.h"
#include "Corvell/Program.h"
#include "Corvell/RunFileName.h"
#include "Files/FullPath.h"
#include "Platform/Application.h"
#include "Platform/BusyWindow.h"
#include "Platform/FirstLines.h"
#include "Platform/MessageDlg.h"
#include "Platform/StrToInt.h"
#include "Text/ShellWord.h"

#include <limits>
#include <optional>

TForm1* Form1 = nullptr;

namespace {

// The output-file box's text in the layout: still there means no file was chosen.
const char* const kNoOutputFile = "output file";
// The most problem lines a box lists; the batch tool lists them all.
constexpr std::size_t kBoxLines = 20;

// The save dialog's entries: what the dialog shows, and the pattern whose extension it gives
// a name typed without one (none for every file). The first two are the window's own; then
// each further format that the report's file name picks.
struct SaveEntry {
    const char* description;
    const char* pattern;
};
constexpr SaveEntry kSaveEntries[] = {
    {"Output file (*.txt)", "*.txt"},        {"All files (*.*) ", "*.*"},
    {"Excel workbook (*.xlsx)", "*.xlsx"},   {"CSV for spreadsheets (*.csv)", "*.csv"},
    {"Tab-separated text (*.tsv)", "*.tsv"},
};

// The save dialog's filter, of its entries.
std::string SaveFilter() {
    std::string filter;
    for (const SaveEntry& entry : kSaveEntries)
        filter += std::string(filter.empty() ? "" : "|") + entry.description + "|" + entry.pattern;
    return filter;
}

// The index box's integer; a text that is not one is named with its box and what it takes in
// the standard error box, after which the box has the focus, its text selected.
std::optional<int> IndexIn(TEdit& box, const char* name) {
    try {
        return StrToInt(box.Text());
    } catch (const EConvertError& error) {
        Application->ShowException(
            EConvertError(error.Message() + "\n" + name + ": type an integer from " +
                          std::to_string(std::numeric_limits<int>::min()) + " to " +
                          std::to_string(std::numeric_limits<int>::max()) + "."));
        box.SetFocus();
        box.SelectAll();
        return std::nullopt;
    }
}

// The command that lists every problem of the run, for a box that shows only the first, as
// the system's shell takes it: run in the working folder, writing the same report.
std::string ListingCommand(int startIndex, int endIndex, const std::string& outputPath) {
    return "velmora -C " + ShellWord(CurrentFolder()) + " tabulate " + std::to_string(startIndex) +
           " " + std::to_string(endIndex) + " " + ShellWord(FullPath(outputPath));
}

// The name that the save dialog gave, without the blanks before and after the file's own name:
// the dialog opens holding one blank, which the user may type beside.
std::string NameWithoutBlanks(const std::string& path) {
#ifdef _WIN32
    const char* const separators = "\\/";
#else
    const char* const separators = "/";
#endif
    const std::size_t nameStart = path.find_last_of(separators) + 1; // 0 when there is none
    const std::size_t first = path.find_first_not_of(" \t", nameStart);
    if (first == std::string::npos)
        return {};
    const std::size_t last = path.find_last_not_of(" \t");
    return path.substr(0, nameStart) + path.substr(first, last - first + 1);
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
bool ReplaceAllowed(const TDataStore& refusing) {
    return MessageDlg(ReplaceQuestion(FullPath(refusing.LastFailureProblem().file),
                                      refusing.RefusedOutput()),
                      mtConfirmation, TMsgDlgButtons() << mbYes << mbNo) == mrYes;
}

// What a whole run wrote and read: "/home/lab/report.csv: runs 1 to 60, read from /home/lab".
std::string RunWritten(int startIndex, int endIndex, const std::string& outputPath) {
    const std::string runs = startIndex == endIndex ? "run " + std::to_string(startIndex)
                                                    : "runs " + std::to_string(startIndex) +
                                                          " to " + std::to_string(endIndex);
    return FullPath(outputPath) + ": " + runs + ", read from " + CurrentFolder();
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
    std::string runFile;
    if (const std::string refused =
            EnterFolderArgument(paths, "Corvell", RunFilesOfFolder(), &runFile);
        !refused.empty())
        ErrorBox(refused);
    ShowRunFile(runFile);
}

void TForm1::ShowRunFile(const std::string& fileName) {
    if (const std::optional<int> index = RunFileIndex(fileName)) {
        Edit1->SetText(std::to_string(*index));
        Edit2->SetText(std::to_string(*index));
    }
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
    SaveDialog1->SetFilter(SaveFilter());
    if (!SaveDialog1->Execute())
        return;
    // The window's own box for any failure to take the name, out of memory included, rather
    // than the standard error box.
    try {
        if (const std::string chosen = NameWithoutBlanks(SaveDialog1->FileName()); !chosen.empty())
            Edit3->SetText(chosen);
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
    const std::optional<int> endIndex = IndexIn(*Edit2, "End index");
    if (!endIndex)
        return;
    const std::optional<int> startIndex = IndexIn(*Edit1, "Start index");
    if (!startIndex)
        return;
    if (*startIndex > *endIndex) {
        MessageDlg(
            std::string("Finished processing.\n") +
                TDataStore::StartAboveEnd(*startIndex, *endIndex, "Start index", "End index") + ".",
            mtWarning, TMsgDlgButtons() << mbOK);
        return;
    }
    Process(*startIndex, *endIndex, outputPath);
}

// Tabulates startIndex to endIndex, not above it, into outputPath, asking before a file that
// is not a peak report is replaced, and tells the outcome.
void TForm1::Process(int startIndex, int endIndex, const std::string& outputPath) {
    TFirstLines lines(kBoxLines);
    TProblemLines runFiles([&lines](const std::string& line) { lines.Add(line); });
    Tabulator->SetProblemHandler([&](const Problem& problem) {
        if (Tabulator->LastFailure() == TDataStore::Failure::None)
            runFiles.Add(problem); // else the report's own, told by its box
    });
    RunOutcome run = TabulateAlive(startIndex, endIndex, outputPath);
    if (Tabulator->LastFailure() == TDataStore::Failure::OutputNotReport && !run.closeAsked) {
        if (!ReplaceAllowed(*Tabulator))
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
        const bool allMissing = Tabulator->RunFilesMissing() == Tabulator->RowsWritten();
        MessageDlg("Finished processing.\n" + RunWritten(startIndex, endIndex, outputPath),
                   allMissing ? mtWarning : mtInformation, TMsgDlgButtons() << mbOK);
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
