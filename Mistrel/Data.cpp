#include "Data.h"

#include "TableWords.h"
#include "Text/FullPath.h"
#include "Text/Numbers.h"
#include "Text/Printable.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string_view>

namespace {

const char* const kTableName = TDataManip::kTableName;
constexpr int kFields = 11;
// What each field must be, said with every field that is not.
const char* const kRecordForm = "a record is 11 fields separated by white space, of which 1, 2 "
                                "and 3 are integers and 5 and 11 numbers";
const char* const kUtf8Mark = "\xEF\xBB\xBF";
constexpr double kLevelValues[TDataManip::kLevels] = {-18, -10, -2, 2, 10, 15};
// " ;" repeated: an empty column, or the end of a filled one.
constexpr std::string_view kBlankSemicolons = " ; ; ; ; ; ; ; ;";

std::string GroupFileName(int group) {
    return (group < 10 ? "vat0" : "vat") + std::to_string(group) + ".txt";
}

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
bool HasFieldForm(int field, const std::string& word) {
    int integer = 0;
    double number = 0;
    switch (KindOf(field)) {
    case FieldKind::Integer:
        return ParseInteger(word, integer) == Conversion::Done;
    case FieldKind::Number:
        return ParseNumber(word, number) == Conversion::Done;
    case FieldKind::Word:
        break;
    }
    return true;
}

// Why word does not read as its field; the field is named with the record's first line when
// the record began on an earlier line.
std::string NotAField(int field, const std::string& word, int fieldLine, int recordLine) {
    const char* kind = KindOf(field) == FieldKind::Integer ? "an integer" : "a number";
    std::string message = FieldName(field);
    if (recordLine != fieldLine)
        message += " of the record that starts on line " + std::to_string(recordLine);
    message += " is \"" + Printable(word.substr(0, 40)) + "\", which is not " + kind;
    if (word.find(',') != std::string::npos)
        message += " (a decimal comma? numbers need a full stop)";
    return message;
}

std::string Unwritable(const std::string& file) {
    const std::string why = std::strerror(errno);
    std::error_code ignored;
    return std::filesystem::is_directory(PathFromUtf8(file), ignored)
               ? "cannot be written: a folder has its name"
               : "cannot be written: " + why;
}

// Whether the group file name is the results table under another name: a link to it, the
// target of the table's link, or a hard link of it.
bool IsTheTable(const std::string& name) {
    std::error_code ignored;
    return std::filesystem::equivalent(PathFromUtf8(name), PathFromUtf8(kTableName), ignored);
}

} // namespace

TDataManip::TDataManip()
    : progress([](std::int64_t, std::int64_t) {}), groupFileBegins([](int) {}),
      problem([](const Problem&) {}) {}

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
    std::error_code ignored;
    // Opening a folder for reading succeeds here, and reading it then finds nothing.
    const bool isFolder = std::filesystem::is_directory(PathFromUtf8(kTableName), ignored);
    if (!isFolder)
        inFile.open(PathFromUtf8(kTableName));
    if (!inFile.is_open()) {
        failure = Failure::TableUnopenable;
        problem({kTableName, 0,
                 isFolder ? std::string("is a folder, not a results table")
                          : std::string("cannot be opened: ") + std::strerror(errno)});
        return false;
    }
    const Utf16Order order = TakeUtf16Mark(*inFile.rdbuf());
    if (order == Utf16Order::None && StartLooksLikeUtf16WithoutMark(*inFile.rdbuf())) {
        inFile.close();
        return Malformed(0, kUtf16WithoutMark);
    }
    const bool read = order == Utf16Order::None ? ReadTable(inFile) : ReadUtf16Table(order);
    inFile.close();
    if (!read)
        return false;
    WriteGroupFiles();
    return true;
}

// Reads a table saved as UTF-16 as its text. It is read again in binary mode, so that no line
// end or end-of-file byte is translated on the way.
bool TDataManip::ReadUtf16Table(Utf16Order order) {
    inFile.close();
    inFile.open(PathFromUtf8(kTableName), std::ios::binary);
    std::string text;
    int badLine = 0;
    const std::string broken =
        inFile.is_open() ? ReadUtf16(*inFile.rdbuf(), order, text, badLine) : "could not be read";
    if (!broken.empty())
        return Malformed(badLine, broken);
    std::istringstream table(std::move(text));
    return ReadTable(table);
}

bool TDataManip::ReadTable(std::istream& table) {
    TableWords words(table);
    if (HeaderReadsAsRecord(words))
        problem({kTableName, 1,
                 "skipped as the header, yet it reads as a record; add a header line if the "
                 "table has none"});
    words.SkipLine();
    while (words.Next(word)) {
        const int line = words.Line();
        if (!ReadRecord(words, line))
            return false;
        FileRecord(line);
    }
    return !words.ReadError() || Malformed(words.Line(), "could not be read");
}

// Whether the header line, which is skipped all the same, has the form of a record: eleven
// words that read as their fields (a UTF-8 byte-order mark before them aside). Its group and
// level need not fit: either way the table has likely lost its header line and with it its
// first record.
bool TDataManip::HeaderReadsAsRecord(TableWords& words) {
    int fields = 0;
    bool record = true;
    while (words.NextOnLine(word)) {
        if (++fields == 1 && word.starts_with(kUtf8Mark))
            word.erase(0, std::strlen(kUtf8Mark));
        record = record && fields <= kFields && HasFieldForm(fields, word);
    }
    return record && fields == kFields;
}

// Reads the fields of the record whose first word, on line, is in word.
bool TDataManip::ReadRecord(TableWords& words, int line) {
    for (int field = 1; field <= kFields; ++field) {
        if (field > 1 && !words.Next(word))
            return MalformedRecord(line, "the last record is cut short: " + FieldName(field) +
                                             " is missing");
        if (!ReadField(words, field, line))
            return false;
    }
    return true;
}

bool TDataManip::ReadField(TableWords& words, int field, int recordLine) {
    Conversion read = Conversion::Done;
    switch (field) {
    case 1:
        read = ParseInteger(word, firstField);
        break;
    case 2:
        read = ParseInteger(word, group);
        break;
    case 3:
        read = ParseInteger(word, thirdField);
        break;
    case 5:
        levelText = word;
        read = ParseNumber(word, levelValue);
        break;
    case 11:
        read = ParseNumber(word, value);
        break;
    default:
        return true; // a word that is skipped
    }
    return read == Conversion::Done ||
           MalformedRecord(words.Line(), NotAField(field, word, words.Line(), recordLine));
}

bool TDataManip::Malformed(int line, const std::string& message) {
    failure = Failure::TableMalformed;
    problem({kTableName, line, message + "; no group file was changed"});
    return false;
}

// A record that does not read as one: the message is followed by what a record is.
bool TDataManip::MalformedRecord(int line, const std::string& message) {
    return Malformed(line, message + "; " + kRecordForm);
}

void TDataManip::FileRecord(int line) {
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

void TDataManip::SkipRecord(int line, const std::string& why) {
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

void TDataManip::WriteGroupFiles() {
    std::int64_t linesAll = 0;
    for (const auto& groupCells : cells)
        for (const LevelCell& cell : groupCells)
            linesAll += static_cast<std::int64_t>(cell.count());
    std::int64_t linesDone = 0;
    for (int groupNumber = 1; groupNumber <= kGroups; ++groupNumber)
        WriteGroupFile(groupNumber, linesDone, linesAll);
}

void TDataManip::WriteGroupFile(int groupNumber, std::int64_t& linesDone, std::int64_t linesAll) {
    groupFileBegins(groupNumber);
    const std::string name = GroupFileName(groupNumber);
    if (IsTheTable(name))
        return problem({name, 0,
                        std::string("is the results table ") + kTableName +
                            " under another name; not written"});
    outFile.open(PathFromUtf8(name));
    if (!outFile.is_open()) {
        problem({name, 0, Unwritable(name)});
        outFile.clear();
        return;
    }
    for (int levelNumber = 1; levelNumber <= kLevels && outFile; ++levelNumber) {
        const LevelCell& cell = Cell(groupNumber, levelNumber);
        for (std::size_t slot = 0; slot < cell.count() && outFile; ++slot) {
            WriteLine(levelNumber, cell.firstFields[slot], cell.thirdFields[slot],
                      cell.values[slot]);
            progress(++linesDone, linesAll);
        }
    }
    const bool written = outFile.good();
    outFile.close();
    if (!written || outFile.fail())
        problem({name, 0, std::string("could not be written whole: ") + std::strerror(errno)});
    else
        ++groupFilesWritten;
    outFile.clear();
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
