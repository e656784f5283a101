#include "TableReader.h"

#include "Text/Numbers.h"
#include "Text/SpreadsheetNumbers.h"

namespace {

constexpr int kFields = 11;
// What each field must be, said with every field that is not.
const char* const kRecordForm = "a record is 11 fields separated by white space, of which 1, 2 "
                                "and 3 are integers and 5 and 11 numbers";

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
        return !word.TooLong() &&
               ReadNumber(word.text, word.decimalMark, number) == Conversion::Done;
    case FieldKind::Word:
        break;
    }
    return true;
}

// Why word does not read as its field; the field is named with the record's first line when
// the record began on an earlier line.
std::string NotAField(int field, const TTextReader::Token& word, std::int64_t recordLine) {
    std::string message = FieldName(field);
    if (recordLine != word.line)
        message += " of the record that starts on line " + std::to_string(recordLine);
    return message + " is " + QuotedWord(word.text, word.TooLong()) + ", which " +
           (KindOf(field) == FieldKind::Integer
                ? NotOfKind(word.text, word.TooLong(), "an integer")
                : NotANumberOnItsLine(word.text, word.TooLong(), word.decimalMark));
}

// A record that does not read as one: the message is followed by what a record is.
TableError MalformedRecord(std::int64_t line, const std::string& message) {
    return {line, message + "; " + kRecordForm};
}

} // namespace

// A line of a record's fields between tabs is tab-separated, as a spreadsheet saves a row, so
// that a cell of several words is one field.
TTableReader::TTableReader(TTextReader& table) : reader(table) {
    reader.ReadTabSeparated({kFields, false, false});
}

// The header line is skipped all the same; its group and level need not fit: either way the
// table has likely lost its header line and with it its first record.
bool TTableReader::SkipHeader() {
    int fields = 0; // counted up to one more than a record's, however many the line holds
    bool record = true;
    while (reader.NextOnLine(word)) {
        fields += fields <= kFields ? 1 : 0;
        record = record && fields <= kFields && HasFieldForm(fields, word);
    }
    reader.SkipLine();
    return record && fields == kFields;
}

bool TTableReader::RecordBegins() {
    return reader.Next(word);
}

bool TTableReader::ReadRecord(TableRecord& record, TableError& error) {
    record.line = word.line;
    for (int field = 1; field <= kFields; ++field) {
        if (field > 1 && !reader.Next(word)) {
            error = MalformedRecord(
                record.line, "the last record is cut short: " + FieldName(field) + " is missing");
            return false;
        }
        if (word.separatorProblem) {
            error = {word.line, word.separatorProblem};
            return false;
        }
        if (!ReadField(field, record, error))
            return false;
    }
    return true;
}

// Converts the field in word. A word that is skipped is never looked at, however long; one
// longer than the reader keeps is no integer or number, whatever its start.
bool TTableReader::ReadField(int field, TableRecord& record, TableError& error) const {
    if (KindOf(field) == FieldKind::Word)
        return true;
    Conversion read = Conversion::WrongForm;
    if (!word.TooLong()) {
        switch (field) {
        case 1:
            read = ParseInteger(word.text, record.first);
            break;
        case 2:
            read = ParseInteger(word.text, record.group);
            break;
        case 3:
            read = ParseInteger(word.text, record.third);
            break;
        case 5:
            record.levelText = word.text;
            read = ReadNumber(word.text, word.decimalMark, record.level);
            break;
        default:
            read = ReadNumber(word.text, word.decimalMark, record.value);
            break;
        }
    }
    if (read == Conversion::Done)
        return true;
    error = MalformedRecord(word.line, NotAField(field, word, record.line));
    return false;
}

bool TTableReader::BrokenOff(TableError& error) const {
    if (reader.Broken().empty())
        return false;
    error = {reader.BrokenLine(), reader.Broken()};
    return true;
}
