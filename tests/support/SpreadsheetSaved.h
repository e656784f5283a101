#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

// A file of fields separated by blanks as a spreadsheet's "Save as CSV" writes it again: each
// field separated by separator, in double quotes when quoted, with a decimal comma for each full
// stop when decimalComma, and every line ending in CR LF.
inline std::string SpreadsheetSaved(const std::string& text, char separator, bool quoted,
                                    bool decimalComma) {
    std::string saved;
    bool fieldOpen = false;
    for (const char c : text) {
        if (c == ' ' || c == '\n') {
            if (quoted && fieldOpen)
                saved += '"';
            saved += c == ' ' ? std::string(1, separator) : "\r\n";
            fieldOpen = false;
            continue;
        }
        if (quoted && !fieldOpen)
            saved += '"';
        fieldOpen = true;
        saved += decimalComma && c == '.' ? ',' : c;
    }
    return saved;
}

// How a spreadsheet saves a file, for the tests that read it against its twin of blanks.
struct SpreadsheetCase {
    const char* name;
    char separator;
    bool quoted;
    bool decimalComma;
};

// The ways a spreadsheet saves: commas (numbers with a full stop), semicolons (with a decimal
// comma or a full stop), each with or without quotes around the fields.
inline const std::vector<SpreadsheetCase> kSpreadsheetCases = {
    {"Commas", ',', false, false},
    {"QuotedWithCommas", ',', true, false},
    {"SemicolonsWithDecimalCommas", ';', false, true},
    {"QuotedWithSemicolonsAndDecimalCommas", ';', true, true},
    {"SemicolonsWithFullStops", ';', false, false}};

// The ways a user's spreadsheet saves a run file and a results table, each with the bytes it
// writes, and what both must read as whatever the way: the numbers of the run file's report
// row and the group files of the table.

// A cell of a saved row: a word, or a number in C notation ("2166.7339") that the way writes in
// its own (with a decimal comma, with thousands separators).
struct SavedCell {
    std::string text;
    bool number = false;
};
using SavedRow = std::vector<SavedCell>;

// How a way writes its cells.
struct SavingWay {
    const char* name;
    char separator;
    bool decimalComma;
    bool thousands;       // thousands separators in numbers of four digits or more
    bool wordsWithBlanks; // its words are the cells of several words ("HPLC 1")
    bool utf16;           // "Unicode Text": UTF-16 LE after its byte-order mark
};

inline void PrintTo(const SavingWay& way, std::ostream* out) {
    *out << way.name;
}

// The ways: "Save as CSV" with commas or with semicolons and decimal commas, "Text (Tab
// delimited)" with decimal points or decimal commas, "Unicode Text", cells of several words, and
// numbers with thousands separators.
inline const std::vector<SavingWay> kSavingWays = {
    {"CsvCommas", ',', false, false, false, false},
    {"CsvSemicolonsDecimalCommas", ';', true, false, false, false},
    {"TabsDecimalPoints", '\t', false, false, false, false},
    {"TabsDecimalCommas", '\t', true, false, false, false},
    {"UnicodeTextUtf16WithTabs", '\t', true, false, true, true},
    {"TabsCellsOfSeveralWords", '\t', false, false, true, false},
    {"CsvCommasThousands", ',', false, true, true, false},
    {"CsvSemicolonsThousands", ';', true, true, true, false},
    {"TabsDecimalCommasThousands", '\t', true, true, true, false},
};

// number (C notation) as the way writes it: "2166.7339" as "2.166,7339" with thousands
// separators and a decimal comma.
inline std::string WrittenNumber(const std::string& number, const SavingWay& way) {
    const std::size_t point = number.find('.');
    const std::size_t sign = number[0] == '-' ? 1 : 0;
    std::string whole = number.substr(sign, point == std::string::npos ? point : point - sign);
    const char grouping = way.decimalComma ? '.' : ',';
    if (way.thousands)
        for (std::size_t at = whole.size(); at > 3; at -= 3)
            whole.insert(at - 3, 1, grouping);
    std::string written = number.substr(0, sign) + whole;
    if (point != std::string::npos)
        written += (way.decimalComma ? "," : ".") + number.substr(point + 1);
    return written;
}

// The bytes of rows saved in way: CR LF line ends, a cell in double quotes where it holds the
// separator or a quote, as spreadsheets save them.
inline std::string SavedBytes(const std::vector<SavedRow>& rows, const SavingWay& way) {
    std::string text;
    for (const SavedRow& row : rows) {
        for (std::size_t cell = 0; cell < row.size(); ++cell) {
            std::string written =
                row[cell].number ? WrittenNumber(row[cell].text, way) : row[cell].text;
            if (!row[cell].number && !way.wordsWithBlanks)
                for (char& c : written)
                    c = c == ' ' ? '_' : c;
            if (written.find_first_of(std::string{way.separator, '"'}) != std::string::npos) {
                std::string quoted = "\"";
                for (const char c : written)
                    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
                written = quoted + "\"";
            }
            text += (cell > 0 ? std::string(1, way.separator) : "") + written;
        }
        text += "\r\n";
    }
    if (!way.utf16)
        return text;
    std::string bytes = "\xFF\xFE";
    for (const char c : text) // the cells are ASCII
        bytes += std::string{c, '\0'};
    return bytes;
}

inline SavedCell Word(const char* text) {
    return {text, false};
}
inline SavedCell Number(const char* text) {
    return {text, true};
}

// A run file: its header line and eight peak lines of peak number, retention time, area and
// compound. Each peak line has a number that shows its decimal mark (more or fewer than three
// decimals, or thousands separators), as a spreadsheet's numbers almost always do.
inline const std::vector<SavedRow> kSavedRunFile = {
    {Word("Peak"), Word("Retention time"), Word("Area"), Word("Compound name")},
    {Number("1"), Number("2.551"), Number("645.8542"), Word("Caffeine anhydrous")},
    {Number("2"), Number("3.474"), Number("2166.7339"), Word("Theobromine B")},
    {Number("3"), Number("4.372"), Number("2054.3711"), Word("Peak 3")},
    {Number("4"), Number("5.128"), Number("987.25"), Word("Peak 4")},
    {Number("5"), Number("6.904"), Number("1234.5"), Word("Peak 5")},
    {Number("6"), Number("7.75"), Number("310.125"), Word("Peak 6")},
    {Number("7"), Number("9.016"), Number("12345.678"), Word("Peak 7")},
    {Number("8"), Number("11.271"), Number("3440.9504"), Word("Peak 8")},
};

// What the run file must give in every way: its retention times and areas, as velmora's CSV
// writes them.
inline const std::vector<std::string> kSavedRunNumbers = {
    "2.551", "645.8542", "3.474", "2166.7339", "4.372", "2054.3711", "5.128",  "987.25",
    "6.904", "1234.5",   "7.75",  "310.125",   "9.016", "12345.678", "11.271", "3440.9504"};

// A results table: its header line and three records, the cells of fields 4 and 6 words of
// several words where the way has them, and field 8 of the last an empty cell.
inline const std::vector<SavedRow> kSavedTable = {
    {Word("first"), Word("group"), Word("third"), Word("instrument"), Word("level"),
     Word("operator"), Word("c"), Word("d"), Word("e"), Word("f"), Word("value")},
    {Number("7"), Number("3"), Number("9"), Word("HPLC 1"), Number("-18"), Word("J. Smith"),
     Word("w"), Word("w"), Word("w"), Word("w"), Number("0.25")},
    {Number("8"), Number("3"), Number("10"), Word("HPLC 2"), Number("2.0"), Word("A. N. Other"),
     Word("w"), Word("w"), Word("w"), Word("w"), Number("1234.5")},
    {Number("9"), Number("15"), Number("11"), Word("HPLC 1"), Number("15"), Word("J. Smith"),
     Word("w"), Word(""), Word("w"), Word("w"), Number("-0.125")},
};

// The group files the table must give in every way, by group, with LF line ends.
inline const std::vector<std::pair<int, std::string>> kSavedTableGroups = {
    {3, "9 ;0.25 ; ; ; ; ; ;7 ;\n10 ; ; ; ;1234.5 ; ; ;8 ;\n"},
    {15, "11 ; ; ; ; ; ;-0.125 ;9 ;\n"},
};
