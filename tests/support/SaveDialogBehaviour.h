#pragma once

#include "CorvellDriver.h"
#include "tests/support/GuiCases.h"
#include "tests/support/RunOutcomeBehaviour.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

// The save dialog's entries, in order, without the blanks that may end them (Windows shows the
// one that ends the last description, Qt drops it).
inline const std::vector<std::string> kSaveDialogEntries = {
    "Output file (*.txt)", "All files (*.*)", "Excel workbook (*.xlsx)",
    "CSV for spreadsheets (*.csv)", "Tab-separated text (*.tsv)"};

// The entries by their place in the list.
enum SaveDialogEntry { kTxtEntry, kAllFilesEntry, kXlsxEntry, kCsvEntry, kTsvEntry };

// The start of the report of each format that a name picks.
inline const char* const kFixedStart = "*****     Output HPLC Data      *****";
inline const char* const kCsvStart = "Run,Peak 1 retention time,";
inline const char* const kTsvStart = "Run\tPeak 1 retention time\t";
inline const char* const kXlsxStart = "PK\x03\x04"; // a workbook is a zip archive

// A name typed in the save dialog with one of its entries chosen, in a folder that may hold a
// file already: the file that the dialog asks about, if any, and the file that the name picks
// in the end, with Corvell's question on the way.
struct SaveDialogCase {
    const char* name;
    int entry;               // a SaveDialogEntry, counted from 0 as kSaveDialogEntries
    const char* typed;       // into the dialog's name field
    const char* existing;    // a file there before, or nullptr
    std::string content;     // of the file there before
    const char* asked;       // what the dialog asks about before it accepts, or nullptr
    const char* retyped;     // typed after the answer No, with the same entry; Yes when nullptr
    const char* written;     // the file that the report is written to
    const char* reportStart; // how the report written begins
    bool corvellAsks;        // Corvell's own question at Process, for a file not a peak report
};

inline const std::vector<SaveDialogCase> kSaveDialogCases = {
    {"TxtEntryAddsTxt", kTxtEntry, "week1", nullptr, "", nullptr, nullptr, "week1.txt", kFixedStart,
     false},
    {"CsvEntryAddsCsv", kCsvEntry, "week1", nullptr, "", nullptr, nullptr, "week1.csv", kCsvStart,
     false},
    {"TsvEntryAddsTsv", kTsvEntry, "week1", nullptr, "", nullptr, nullptr, "week1.tsv", kTsvStart,
     false},
    {"XlsxEntryAddsXlsx", kXlsxEntry, "week1", nullptr, "", nullptr, nullptr, "week1.xlsx",
     kXlsxStart, false},
    {"AllFilesAddsNothing", kAllFilesEntry, "week1", nullptr, "", nullptr, nullptr, "week1",
     kFixedStart, false},
    {"TypedTxtStaysWithCsvEntry", kCsvEntry, "week1.txt", nullptr, "", nullptr, nullptr,
     "week1.txt", kFixedStart, false},
    {"TypedCsvStaysWithTxtEntry", kTxtEntry, "week1.csv", nullptr, "", nullptr, nullptr,
     "week1.csv", kCsvStart, false},
    {"AnyTypedExtensionStays", kTsvEntry, "week1.dat", nullptr, "", nullptr, nullptr, "week1.dat",
     kFixedStart, false},
    {"BlanksAroundDroppedBeforeCompleting", kCsvEntry, "  week1  ", nullptr, "", nullptr, nullptr,
     "week1.csv", kCsvStart, false},
    {"AskedAboutTheCompletedName", kCsvEntry, "week1", "week1.csv", kOldReport, "week1.csv",
     nullptr, "week1.csv", kCsvStart, false},
    {"AskedAboutTheNameWithoutItsBlanks", kTxtEntry, "week1.txt  ", "week1.txt", kOldReport,
     "week1.txt", nullptr, "week1.txt", kFixedStart, false},
    {"NotAskedAboutTheNameTyped", kCsvEntry, "week1", "week1", "my notes\n", nullptr, nullptr,
     "week1.csv", kCsvStart, false},
    {"AllFilesAsksAboutTheNameTyped", kAllFilesEntry, "week1", "week1", "my notes\n", "week1",
     nullptr, "week1", kFixedStart, true},
    {"CompletedNameNotAReportAsksTwice", kTxtEntry, "week1", "week1.txt", "my notes\n", "week1.txt",
     nullptr, "week1.txt", kFixedStart, true},
    {"NoLetsTheUserPickAnother", kCsvEntry, "week1", "week1.csv", "my notes\n", "week1.csv",
     "week2", "week2.csv", kCsvStart, false},
};

// The entries that the dialog listed, or what went otherwise.
inline void ExpectEntries(std::vector<std::string>& problems,
                          const std::optional<std::vector<std::string>>& entries) {
    if (!entries) {
        problems.push_back("no save dialog came, or it did not take the keys");
        return;
    }
    std::vector<std::string> listed = *entries;
    for (std::string& entry : listed)
        entry.erase(entry.find_last_not_of(' ') + 1);
    if (listed != kSaveDialogEntries)
        problems.push_back("the dialog listed other entries");
}

// The question that came, compared with the icon (where the driver sees it) and text expected.
inline void ExpectQuestion(std::vector<std::string>& problems,
                           const std::optional<CorvellDriver::Box>& question,
                           const std::string& icon, const std::string& text) {
    if (!question)
        problems.push_back("no question came for \"" + text + "\"");
    else if (question->text != text || question->title != kBoxTitle ||
             (!question->icon.empty() && question->icon != icon))
        problems.push_back("the question was " + question->icon + " \"" + question->title +
                           "\": \"" + question->text + "\", not " + icon + " \"" + kBoxTitle +
                           "\": \"" + text + "\"");
}

// Picks a file in the save dialog, the disk button's, as the case says, the dialog's question
// answered as it says and Corvell's Yes, and presses Process: the report of run 90 is written to
// the file the case names, in the format its name picks, and a file there of another name is kept.
// Run in the working folder of the program; returns what went otherwise, nothing when all went so.
inline std::vector<std::string> SaveInTheDialog(CorvellDriver& window, const SaveDialogCase& c) {
    using Control = CorvellDriver::Control;
    using Answer = CorvellDriver::Answer;
    std::vector<std::string> problems;
    if (c.existing)
        WriteFile(c.existing, c.content);
    WriteFile("90.txt", kRunFile);
    window.Click(Control::SpeedButton3);
    ExpectEntries(problems, window.SaveInTheDialog(c.entry, c.typed));
    if (c.asked)
        ExpectQuestion(problems, window.AnswerQuestion(c.retyped ? Answer::No : Answer::Yes),
                       "warning",
                       std::string(c.asked) + " already exists.\nDo you want to replace it?");
    if (c.retyped)
        ExpectEntries(problems, window.SaveInTheDialog(c.entry, c.retyped));
    if (!window.WaitUntil([&] { return !window.SaveDialogShown(); }, "the dialog to close")) {
        problems.push_back("the dialog stayed open");
        return problems;
    }
    if (window.Text(Control::Edit3) != FullPathOf(c.written))
        problems.push_back("the output file box holds " + window.Text(Control::Edit3));
    window.Click(Control::ProcessButton);
    if (c.corvellAsks)
        ExpectQuestion(problems, window.AnswerQuestion(Answer::Yes), "question",
                       ReplaceQuestion(c.written));
    ExpectBox(problems, window.DismissBox(), "information", FinishedBox(c.written, 90, 90));
    if (!ReadFile(c.written).starts_with(c.reportStart))
        problems.push_back(std::string(c.written) + " does not begin as the report written");
    if (c.existing && std::string(c.existing) != c.written && ReadFile(c.existing) != c.content)
        problems.push_back(std::string(c.existing) + " was changed");
    return problems;
}
