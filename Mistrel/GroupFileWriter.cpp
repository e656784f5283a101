#include "GroupFileWriter.h"

#include "Files/ErrorText.h"
#include "Files/FullPath.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string_view>

namespace {

// " ;" repeated: an empty column, or the end of a filled one.
constexpr std::string_view kBlankSemicolons = " ; ; ; ; ; ; ; ;";

bool Exists(const std::string& name) {
    std::error_code ignored;
    return std::filesystem::exists(OpeningPath(name), ignored);
}

} // namespace

TGroupFileWriter::TGroupFileWriter(const TRecordStore& records, const std::string& name,
                                   const FileIdentity& identity, const std::atomic<bool>& stop,
                                   const ProgressHandler& lineDone,
                                   const GroupFileHandler& groupFileBegun,
                                   const ProblemHandler& found)
    : store(records), tableName(name), tableIdentity(identity), stopRequested(stop),
      progress(lineDone), groupFileBegins(groupFileBegun), problem(found) {}

std::string TGroupFileWriter::FileName(int groupNumber) {
    return (groupNumber < 10 ? "vat0" : "vat") + std::to_string(groupNumber) + ".txt";
}

// Writes the group files in turn under temporary names, then puts them in their places. The
// temporaries are removed when one could not be written or placed, or a stop came first.
TGroupFileWriter::Outcome TGroupFileWriter::Write() {
    linesAll = store.Count();
    linesDone = 0;
    TStagedFiles staged;
    for (int groupNumber = 1; groupNumber <= TRecordStore::kGroups; ++groupNumber)
        if (!WriteGroupFile(groupNumber, staged))
            return outcome;
    std::string failed, why;
    if (!staged.Commit(failed, why)) {
        Unchanged(failed, "cannot be replaced: " + why);
        return outcome;
    }
    filesWritten = static_cast<int>(staged.Count());
    return Outcome::Written;
}

// Writes the file of groupNumber under a temporary name; false when it could not be written
// whole, or a stop came.
bool TGroupFileWriter::WriteGroupFile(int groupNumber, TStagedFiles& staged) {
    groupFileBegins(groupNumber);
    if (stopRequested)
        return StopAt(groupNumber);
    const std::string name = FileName(groupNumber);
    if (IdentityOf(name) == tableIdentity) {
        problem({name, 0,
                 "is the results table " + tableName +
                     (name == tableName ? "" : " under another name") + "; not written"});
        return true;
    }
    if (!Replaceable(name))
        return false;
    std::string why;
    const std::string temporary = staged.Stage(name, why);
    if (temporary.empty())
        return Unchanged(name, "cannot be written: " + why);
    ClearSystemError();
    outFile.open(OpeningPath(temporary));
    if (!outFile.is_open()) {
        outFile.clear();
        return Unchanged(name, "cannot be written: " + ReasonText(LastSystemError()));
    }
    ClearSystemError();
    const bool allLines = WriteLines(groupNumber);
    bool written = outFile.good();
    outFile.close();
    written = written && !outFile.fail();
    outFile.clear();
    if (!allLines)
        return StopAt(groupNumber);
    return written ||
           Unchanged(name, "could not be written whole: " + ReasonText(LastSystemError()));
}

// Whether the group file name may be replaced: no folder has its name, and a file that has it
// may be written, as one that is read-only or open in another program may not.
bool TGroupFileWriter::Replaceable(const std::string& name) {
    if (IsFolder(name))
        return Unchanged(name, std::string("cannot be written: ") + kFolderHasTheName);
    if (!Exists(name))
        return true;
    ClearSystemError();
    const std::ofstream writable(OpeningPath(name), std::ios::in | std::ios::out);
    return writable.is_open() ||
           Unchanged(name, "cannot be written: " + ReasonText(LastSystemError()));
}

// Writes the lines of groupNumber's file; false when a stop came before the last.
bool TGroupFileWriter::WriteLines(int groupNumber) {
    for (int levelNumber = 1; levelNumber <= TRecordStore::kLevels && outFile; ++levelNumber) {
        const LevelCell& cell = store.Cell(groupNumber, levelNumber);
        for (std::size_t slot = 0; slot < cell.count() && outFile; ++slot) {
            if (stopRequested)
                return false;
            WriteLine(levelNumber, cell.firstFields[slot], cell.thirdFields[slot],
                      cell.values[slot]);
            progress(++linesDone, linesAll);
        }
    }
    return true;
}

// Ends the writing at a stop, in groupNumber.
bool TGroupFileWriter::StopAt(int groupNumber) {
    outcome = Outcome::Stopped;
    stoppedInGroup = groupNumber;
    return false;
}

// Ends the writing at the group file name, which could not be written or replaced.
bool TGroupFileWriter::Unchanged(const std::string& name, const std::string& message) {
    outcome = Outcome::Unwritable;
    unwritable = {name, 0, message + "; no group file was changed"};
    return false;
}

// One line of a group file: field 3, the value in the column of its level, field 1. The
// numbers are in the text that the stream's insertion gives in its default state (general
// notation, 6 significant digits); to_chars is defined to give that very text, at a fraction of
// the cost.
void TGroupFileWriter::WriteLine(int levelNumber, int first, int third, double recordValue) {
    char line[128]; // two integers of at most 11 characters, a number of at most 13, 16 more
    char* end = line + sizeof line;
    char* at = std::to_chars(line, end, third).ptr;
    at = std::copy_n(kBlankSemicolons.data(), 2 * levelNumber, at);
    at = std::to_chars(at, end, recordValue, std::chars_format::general, 6).ptr;
    at = std::copy_n(kBlankSemicolons.data(), 2 * (7 - levelNumber), at);
    at = std::to_chars(at, end, first).ptr;
    at = std::copy_n(" ;\n", 3, at);
    outFile.write(line, at - line);
    outFile.flush();
}
