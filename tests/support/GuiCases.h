#pragma once

#include "NotOnWindows.h"
#include "tests/support/ReportHeads.h"
#include "tests/support/RunFiles.h"
#include "tests/support/SystemReasons.h"

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

// What the GUI suites of every backend give the two programs and expect of them alike: the
// texts of the message boxes, a run file and a results record, and the case tables they share.

// The title of every box: the application title both programs set.
inline const char* const kBoxTitle = "Velmora";

// Corvell's boxes.
inline const char* const kInsufficientInfo =
    "Unable to process, insufficient info!!\nType the output file's name in the Output file box, "
    "or pick the file with the disk button beside it.";
inline const char* const kFinishedProcessing = "Finished processing.";
inline const char* const kMissingRunFiles = "Some run files were missing or incomplete:";
inline const char* const kUnwritableReport = "Unable to write output file.";
// Mistrel's boxes.
inline const char* const kNoResultsTable = "Unable to open input file.";
inline const char* const kProcessingComplete = "File processing complete.";
// A path of the working folder, full and in UTF-8, as the boxes name files.
inline std::string FullPathOf(const std::filesystem::path& name) {
    const std::u8string text = (std::filesystem::current_path() / name).u8string();
    return std::string(text.begin(), text.end());
}

// Corvell's box after a whole run of start to end into output, in the working folder: what was
// written, and where the run files were read.
inline std::string FinishedBox(const std::filesystem::path& output, int start, int end) {
    const std::string runs = start == end
                                 ? "run " + std::to_string(start)
                                 : "runs " + std::to_string(start) + " to " + std::to_string(end);
    const std::u8string folder = std::filesystem::current_path().u8string();
    return std::string(kFinishedProcessing) + "\n" + FullPathOf(output) + ": " + runs +
           ", read from " + std::string(folder.begin(), folder.end());
}

// Mistrel's last box, a warning, when the sort of Testdata.txt changed no group file.
inline std::string NothingSortedBox() {
    return std::string(kProcessingComplete) + "\n" + FullPathOf("Testdata.txt") +
           " was not sorted.\nNo group file was changed.";
}

// Mistrel's error box when the working folder holds no results table: the window's text, then
// the table's full path and why.
inline std::string NoResultsTableBox() {
    return std::string(kNoResultsTable) + "\n" + FullPathOf("Testdata.txt") +
           ": cannot be opened: " + NoSuchFile();
}

// Mistrel's completion box, a warning, for a table without records to sort, which changes no
// group file.
inline std::string NoRecordsBox() {
    return std::string(kProcessingComplete) + "\n" + FullPathOf("Testdata.txt") +
           " holds no records; no group file was changed";
}

// Mistrel's error box when a folder stands where vat03.txt would go: no group file changes.
inline const char* const kGroupFileInTheWayBox =
    "vat03.txt: cannot be written: a folder has its name; no group file was changed";

// Mistrel's box for a table without its header line, which it sorts all the same.
inline const char* const kHeaderlessTable = "1 2 3 w -18 w w w w w 0.5\n"
                                            "4 3 3 w -10 w w w w w 2\n";
inline std::string HeaderlessBox() {
    return "Some records of " + FullPathOf("Testdata.txt") +
           " were skipped:\nTestdata.txt:1: skipped as the header, yet it reads as a record; add "
           "a header line if the table has none";
}

// A program's one argument, given in a folder that holds the folder data, with a results table
// of one record (ResultsRecord(3, "-10")) and a run file 1.txt (kRunFile), but no folder missing:
// the folder the program works in then, or the standard error box that refuses the argument
// (exit status 2, nothing written).
struct FolderArgumentCase {
    const char* name;
    const char* argument;
    const char* worksIn; // the folder the program works in, relative to the start; empty when
                         // refused
    const char* indices = "90"; // Corvell: the text of both index boxes then
};

// The standard error box for the argument "missing".
inline std::string MissingFolderBox() {
    return "Unable to work in the folder given.\n" + FullPathOf("missing") + ": no such folder";
}

inline const std::vector<FolderArgumentCase> kCorvellFolderCases = {
    {"Folder", "data", "data"},
    {"ARunFileInIt", "data/1.txt", "data", "1"},
    {"AMissingRunFileInIt", "data/42.txt", "data", "42"},
    {"MissingFolder", "missing", ""},
};
inline const std::vector<FolderArgumentCase> kMistrelFolderCases = {
    {"Folder", "data", "data"},
    {"TheTableInIt", "data/Testdata.txt", "data"},
    {"MissingFolder", "missing", ""},
};

// A record of Mistrel's results table for group and level, of value 0.5. Group 3 at level -10
// becomes the line "3 ; ;0.5 ; ; ; ; ;1 ;" of vat03.txt.
inline std::string ResultsRecord(int group, const char* level) {
    return "1 " + std::to_string(group) + " 3 w " + level + " w w w w w 0.5\n";
}

// A path as UTF-8, the narrow names of the programs.
inline std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Mistrel's completion box after a sort of sorted records (and skipped, not 0) of the table in
// folder.
inline std::string SortedBox(int sorted, int skipped, const std::filesystem::path& folder,
                             const std::string& table = "Testdata.txt") {
    const auto counted = [](int count) {
        return std::to_string(count) + (count == 1 ? " record" : " records");
    };
    std::string text = std::string(kProcessingComplete) + "\n" + counted(sorted) + " of " +
                       Utf8(folder / table) +
                       " sorted into the group files vat01.txt to vat15.txt beside it";
    return skipped == 0 ? text : text + "\n" + counted(skipped) + " skipped";
}

// Mistrel's open dialog, offered when it starts without an argument in a folder that holds no
// Testdata.txt: its title and its filter entries, the first one selected.
inline const char* const kPickTableTitle = "Pick the results table to sort";
inline const std::vector<std::string> kPickTableFilters = {"Text files (*.txt)", "All files (*)"};

// The text of Corvell's box of missing or incomplete run files: the window's own line, the
// working folder's full path, the problems as the batch tool writes them (lines), then the
// summary.
inline std::string MissingRunFilesBox(const std::filesystem::path& folder, const std::string& lines,
                                      const std::string& summary) {
    return std::string(kMissingRunFiles) + "\nFolder looked in: " + Utf8(folder) + "\n" + lines +
           "\n" + summary;
}

// The box for run file 90 missing, in folder.
inline std::string Missing90Box(const std::filesystem::path& folder) {
    return MissingRunFilesBox(folder, "90.txt: cannot be opened: " + NoSuchFile(),
                              "1 of 1 run files were missing or incomplete");
}

// A report that Corvell cannot write, and what its box says after the window's own line.
struct UnwritableReportCase {
    const char* name;
    const char* output; // the text of the output-file box
    const char* place;  // the report's path relative to the working folder, or absolute; null
                        // for an empty box
    std::string reason; // what follows the path: ": reason", or " holds ..."
    const char* skip;   // why the case cannot run here, or null
};

inline const std::vector<UnwritableReportCase> kUnwritableReportCases = {
    {"MissingFolder", "missing/report.txt", "missing/report.txt",
     ": cannot be written: " + NoSuchFolder(), nullptr},
    {"DotsInThePath", "./sub/../missing/report.txt", "missing/report.txt",
     ": cannot be written: " + NoSuchFolder(), nullptr},
    {"FullDisk", "/dev/full", "/dev/full", " holds no rows of 90 to 90; no space left on device",
     NotOnWindows(kNoFullDevice)},
    {"EmptyBox", "", nullptr, "", nullptr},
    {"DeviceName", "Com1.csv", "Com1.csv",
     ": cannot be written: Windows takes the name 'Com1.csv' for its device COM1, not a file or "
     "folder; choose another name, such as 'Com1-1.csv'",
     nullptr},
};

// The box's text for a report of the working folder folder: the report's full path, with the
// platform's separators, and the reason; or that the output-file box is empty.
inline std::string UnwritableReportBox(const UnwritableReportCase& report,
                                       const std::filesystem::path& folder) {
    if (!report.place)
        return std::string(kUnwritableReport) + "\nThe output file box is empty.";
    std::filesystem::path place = folder / report.place;
    return std::string(kUnwritableReport) + "\n" + Utf8(place.make_preferred()) + report.reason;
}

// An existing file that a report of run 90 is written over, and whether Corvell asks first
// (then the file is not a peak report, and only Yes replaces it).
struct ExistingOutputCase {
    const char* name;
    const char* output;
    std::string content;
    bool asked;
};

// The start of an old peak report: its whole head and the start of a row.
inline const std::string kOldReport = FixedReportHead(1, 9) + "               File 1";

inline const std::vector<ExistingOutputCase> kExistingOutputCases = {
    {"Empty", "report.txt", "", false},
    {"Report", "report.txt", kOldReport, false},
    {"TheResultsTable", "Testdata.txt", "header\n" + ResultsRecord(3, "-10"), true},
    {"RunFileOutsideTheRange", "30.txt", kRunFile, true},
    {"AnyText", "notes.txt", "my notes\n", true},
};

// The start of the CSV report of run 90 (kRunFile), which an output file ending in .csv picks.
inline const std::string kCsvReportStart = "Run,Peak 1 retention time,Peak 1 area,";
inline const std::string kCsvRow90 = "Problem\r\n90,1,1,2,2,3,3,4,4,5,5,6,6,7,7,8,8,\r\n";

// Corvell's box for a report named as run file name of the range, in the working folder.
inline std::string ReportIsARunFileBox(const char* name) {
    return "Unable to process, the output file is one of the run files.\n" + FullPathOf(name) +
           ": is one of the run files of the range; nothing was written";
}

// Corvell's box for a report, name in the working folder, that another program is writing.
inline std::string ReportHeldBox(const char* name) {
    return std::string(kUnwritableReport) + "\n" + FullPathOf(name) +
           " is being written by another program; nothing was written";
}

// Corvell's question before it replaces the file output, which is not a peak report.
inline std::string ReplaceQuestion(const std::filesystem::path& output) {
    return FullPathOf(output) +
           " exists and is not a peak report. Replace it with the peak report?";
}

// Corvell's index boxes holding text that is not an integer, the text of the error box, and
// the box that then has the focus, its text selected.
struct ConversionCase {
    const char* name;
    const char* start;
    const char* end;
    const char* message;
    const char* named; // the box the message names
};

inline const std::vector<ConversionCase> kConversionCases = {
    {"Start", "abc", "90",
     "'abc' is not a valid integer value.\nStart index: type an integer from -2147483648 to "
     "2147483647.",
     "Edit1"},
    {"BothTheEndBoxs", "abc", "xyz",
     "'xyz' is not a valid integer value.\nEnd index: type an integer from -2147483648 to "
     "2147483647.",
     "Edit2"},
};

// Corvell's text boxes, in each of which Enter presses Process.
inline const std::vector<const char*> kTextBoxes = {"Edit3", "Edit1", "Edit2"};

// A run long enough to watch the window while it runs: a range of run files that are all
// missing, so that it takes many seconds unless stopped.
inline const char* const kLongRunStart = "1";
inline const char* const kLongRunEnd = "2000000";

// The N of a caption "Velmora - N of END" during a run up to end; -1 for any other caption.
inline std::int64_t CaptionProgress(const std::string& caption, const std::string& end) {
    const std::string start = std::string(kBoxTitle) + " - ";
    const std::string tail = " of " + end;
    if (caption.size() <= start.size() + tail.size() || caption.rfind(start, 0) != 0 ||
        caption.compare(caption.size() - tail.size(), tail.size(), tail) != 0)
        return -1;
    const std::string digits =
        caption.substr(start.size(), caption.size() - start.size() - tail.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoll(digits);
}

// The information box after a run from 1 to kLongRunEnd was stopped with rows rows written.
inline std::string StoppedText(const std::string& report, std::int64_t rows) {
    return "Stopped: " + report + " holds runs 1 to " + std::to_string(rows) + " of 1 to " +
           kLongRunEnd + ".";
}

// How many rows a report of runs from 1 on holds, when it holds whole lines only: the title
// block, then rows of index 1, 2 and so on, each with its sixteen fields and its line end.
// -1 when a line is cut short or is not the row it should be. text has plain newlines.
inline std::int64_t WholeRows(const std::string& text) {
    if (text.empty() || text.back() != '\n')
        return -1;
    std::istringstream lines(text);
    std::string line;
    for (int title = 0; title < 6; ++title)
        std::getline(lines, line);
    const std::size_t numbers = 16 * std::size_t{20}; // sixteen fields of 20 columns
    std::int64_t rows = 0;
    while (std::getline(lines, line)) {
        const std::string start = "               File " + std::to_string(rows + 1);
        if (line.rfind(start, 0) != 0 || line.size() != start.size() + numbers)
            return -1;
        ++rows;
    }
    return rows;
}
