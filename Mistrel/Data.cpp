#include "Data.h"

#include "Files/ErrorText.h"
#include "Files/FullPath.h"
#include "Text/Numbers.h"
#include "Text/Printable.h"
#include "Text/Utf16.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string_view>

namespace {

constexpr int kFields = 11;
// What each field must be, said with every field that is not.
const char* const kRecordForm = "a record is 11 fields separated by white space, of which 1, 2 "
                                "and 3 are integers and 5 and 11 numbers";
constexpr double kLevelValues[TDataManip::kLevels] = {-18, -10, -2, 2, 10, 15};
// " ;" repeated: an empty column, or the end of a filled one.
constexpr std::string_view kBlankSemicolons = " ; ; ; ; ; ; ; ;";

std::string FieldName(int field) {
    std::string name = "field " + std::to_string(field);
    switch (field) {
    case 2:
        return name + " (group)";
    case 5:
        return name + " (level)";
    case 11:
        return name + " (value)";
    default:
        return name;
    }
}

enum class FieldKind { Integer, Number, Word };

FieldKind KindOf(int field) {
    if (field <= 3)
        return FieldKind::Integer;
    return field == 5 || field == 11 ? FieldKind::Number : FieldKind::Word;
}

// Whether word reads as the field it stands for.
bool HasFieldForm(int field, const TTextReader::Token& word) {
    int integer = 0;
    double number = 0;
    switch (KindOf(field)) {
    case FieldKind::Integer:
        return !word.TooLong() && ParseInteger(word.text, integer) == Conversion::Done;
    case FieldKind::Number:
        return !word.TooLong() && ParseNumber(word.text, number) == Conversion::Done;
    case FieldKind::Word:
        break;
    }
    return true;
}

// Why word does not read as its field; the field is named with the record's first line when
// the record began on an earlier line.
std::string NotAField(int field, const TTextReader::Token& word, std::int64_t recordLine) {
    const char* kind = KindOf(field) == FieldKind::Integer ? "an integer" : "a number";
    std::string message = FieldName(field);
    if (recordLine != word.line)
        message += " of the record that starts on line " + std::to_string(recordLine);
    const std::string quoted = Printable(word.text.substr(0, 40));
    if (word.TooLong())
        return message + " is \"" + quoted + "...\", which is longer than " +
               std::to_string(TTextReader::kLongestToken) + " characters, so not " + kind;
    message += " is \"" + quoted + "\", which is not " + kind;
    if (word.text.find(',') != std::string::npos)
        message += " (a decimal comma? numbers need a full stop)";
    return message;
}

bool Exists(const std::string& name) {
    std::error_code ignored;
    return std::filesystem::exists(OpeningPath(name), ignored);
}

} // namespace

std::string TDataManip::GroupFileName(int groupNumber) {
    return (groupNumber < 10 ? "vat0" : "vat") + std::to_string(groupNumber) + ".txt";
}

TDataManip::TDataManip()
    : recordRead([](std::int64_t) {}), progress([](std::int64_t, std::int64_t) {}),
      groupFileBegins([](int) {}), problem([](const Problem&) {}) {}

void TDataManip::SetReadHandler(ReadHandler handler) {
    recordRead = handler ? std::move(handler) : [](std::int64_t) {};
}

void TDataManip::SetProgressHandler(ProgressHandler handler) {
    progress = handler ? std::move(handler) : [](std::int64_t, std::int64_t) {};
}

void TDataManip::SetGroupFileHandler(GroupFileHandler handler) {
    groupFileBegins = handler ? std::move(handler) : [](int) {};
}

void TDataManip::SetProblemHandler(ProblemHandler handler) {
    problem = handler ? std::move(handler) : [](const Problem&) {};
}

bool TDataManip::Run() {
    failure = Failure::None;
    recordsFiled = 0;
    recordsSkipped = 0;
    groupFilesWritten = 0;
    stoppedInGroup = 0;
    if (!OpenTable())
        return false;
    tableIdentity = inFile.Identity();
    const bool read = ReadTable();
    inFile.Close();
    if (!read)
        return false;
    // Nothing to sort: the group files a user had stay as they were.
    return recordsFiled == 0 || WriteGroupFiles();
}

bool TDataManip::OpenTable() {
    const TTextReader::Opening opening = inFile.Open(kTableName);
    switch (opening) {
    case TTextReader::Opening::Opened:
        return true;
    case TTextReader::Opening::Utf16WithoutMark:
        return Malformed(0, kUtf16WithoutMark);
    case TTextReader::Opening::Folder:
        failure = Failure::TableUnopenable;
        problem({kTableName, 0, "is a folder, not a results table"});
        return false;
    case TTextReader::Opening::Unopenable:
    case TTextReader::Opening::NotRegularFile:
    case TTextReader::Opening::Unreadable:
        break;
    }
    failure = Failure::TableUnopenable;
    problem({kTableName, 0, inFile.OpeningProblem(opening)});
    return false;
}

bool TDataManip::ReadTable() {
    if (HeaderReadsAsRecord())
        problem({kTableName, 1,
                 "skipped as the header, yet it reads as a record; add a header line if the "
                 "table has none"});
    inFile.SkipLine();
    std::int64_t records = 0;
    while (inFile.Next(word)) {
        if (stopRequested)
            return StopAt(0);
        const std::int64_t line = word.line;
        if (!ReadRecord(line))
            return false;
        FileRecord(line);
        recordRead(++records);
    }
    return inFile.Broken().empty() || Malformed(inFile.BrokenLine(), inFile.Broken());
}

// Whether the header line, which is skipped all the same, has the form of a record: eleven
// words that read as their fields. Its group and level need not fit: either way the table has
// likely lost its header line and with it its first record.
bool TDataManip::HeaderReadsAsRecord() {
    int fields = 0; // counted up to one more than a record's, however many the line holds
    bool record = true;
    while (inFile.NextOnLine(word)) {
        fields += fields <= kFields ? 1 : 0;
        record = record && fields <= kFields && HasFieldForm(fields, word);
    }
    return record && fields == kFields;
}

// Reads the fields of the record whose first word, on line, is in word.
bool TDataManip::ReadRecord(std::int64_t line) {
    for (int field = 1; field <= kFields; ++field) {
        if (field > 1 && !inFile.Next(word))
            return MalformedRecord(line, "the last record is cut short: " + FieldName(field) +
                                             " is missing");
        if (word.separatorProblem)
            return Malformed(word.line, word.separatorProblem);
        if (!ReadField(field, line))
            return false;
    }
    return true;
}

// Converts the field in word. A word that is skipped is never looked at, however long; one
// longer than the reader keeps is no integer or number, whatever its start.
bool TDataManip::ReadField(int field, std::int64_t recordLine) {
    if (KindOf(field) == FieldKind::Word)
        return true;
    Conversion read = Conversion::WrongForm;
    if (!word.TooLong()) {
        switch (field) {
        case 1:
            read = ParseInteger(word.text, firstField);
            break;
        case 2:
            read = ParseInteger(word.text, group);
            break;
        case 3:
            read = ParseInteger(word.text, thirdField);
            break;
        case 5:
            levelText = word.text;
            read = ParseNumber(word.text, levelValue);
            break;
        default:
            read = ParseNumber(word.text, value);
            break;
        }
    }
    return read == Conversion::Done ||
           MalformedRecord(word.line, NotAField(field, word, recordLine));
}

bool TDataManip::Malformed(std::int64_t line, const std::string& message) {
    failure = Failure::TableMalformed;
    problem({kTableName, line, message + "; no group file was changed"});
    return false;
}

// A record that does not read as one: the message is followed by what a record is.
bool TDataManip::MalformedRecord(std::int64_t line, const std::string& message) {
    return Malformed(line, message + "; " + kRecordForm);
}

void TDataManip::FileRecord(std::int64_t line) {
    level = 0;
    for (int candidate = 1; candidate <= kLevels; ++candidate)
        if (levelValue == kLevelValues[candidate - 1])
            level = candidate;
    if (level == 0)
        SkipRecord(line, "field 5 (level) is " + levelText.substr(0, 40) +
                             ", none of -18, -10, -2, 2, 10 and 15");
    else if (group < 1 || group > kGroups)
        SkipRecord(line, "field 2 (group) is " + std::to_string(group) + ", outside 1 to 15");
    else
        AddRecord(group, level);
}

void TDataManip::SkipRecord(std::int64_t line, const std::string& why) {
    ++recordsSkipped;
    problem({kTableName, line, "record skipped: " + why});
}

void TDataManip::AddRecord(int groupNumber, int levelNumber) {
    LevelCell& cell = Cell(groupNumber, levelNumber);
    cell.firstFields.push_back(firstField);
    cell.thirdFields.push_back(thirdField);
    cell.values.push_back(value);
    ++recordsFiled;
}

// Writes the fifteen group files in turn under temporary names, then puts them in their
// places; false, with every group file as it was, when one could not be written or placed, or
// when a stop came first. The temporaries are removed then.
bool TDataManip::WriteGroupFiles() {
    std::int64_t linesAll = 0;
    for (const auto& groupCells : cells)
        for (const LevelCell& cell : groupCells)
            linesAll += static_cast<std::int64_t>(cell.count());
    std::int64_t linesDone = 0;
    TStagedFiles staged;
    for (int groupNumber = 1; groupNumber <= kGroups; ++groupNumber)
        if (!WriteGroupFile(groupNumber, staged, linesDone, linesAll))
            return false;
    std::string failed, why;
    if (!staged.Commit(failed, why))
        return Unchanged(failed, "cannot be replaced: " + why);
    groupFilesWritten = static_cast<int>(staged.Count());
    return true;
}

// Writes the file of groupNumber under a temporary name; false when it could not be written
// whole, or a stop came.
bool TDataManip::WriteGroupFile(int groupNumber, TStagedFiles& staged, std::int64_t& linesDone,
                                std::int64_t linesAll) {
    groupFileBegins(groupNumber);
    if (stopRequested)
        return StopAt(groupNumber);
    const std::string name = GroupFileName(groupNumber);
    if (IdentityOf(name) == tableIdentity) {
        problem({name, 0,
                 std::string("is the results table ") + kTableName +
                     " under another name; not written"});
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
    const bool allLines = WriteLines(groupNumber, linesDone, linesAll);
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
bool TDataManip::Replaceable(const std::string& name) {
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
bool TDataManip::WriteLines(int groupNumber, std::int64_t& linesDone, std::int64_t linesAll) {
    for (int levelNumber = 1; levelNumber <= kLevels && outFile; ++levelNumber) {
        const LevelCell& cell = Cell(groupNumber, levelNumber);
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

// Ends the run at a stop, in groupNumber (0: while reading the table).
bool TDataManip::StopAt(int groupNumber) {
    failure = Failure::Stopped;
    stoppedInGroup = groupNumber;
    return false;
}

// Ends the run at the group file name, which could not be written or replaced.
bool TDataManip::Unchanged(const std::string& name, const std::string& message) {
    failure = Failure::GroupFileUnwritable;
    problem({name, 0, message + "; no group file was changed"});
    return false;
}

// One line of a group file: field 3, the value in the column of its level, field 1. The
// numbers are in the text that the stream's insertion gives in its default state (general
// notation, 6 significant digits); to_chars is defined to give that very text, at a fraction of
// the cost.
void TDataManip::WriteLine(int levelNumber, int first, int third, double recordValue) {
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
