#pragma once

#include <string>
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
