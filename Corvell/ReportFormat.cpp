/*
 * Turns peak numbers and problem texts into the text of a report, and maps format names and file
 * names to a format. ReportHead gives what comes before the rows and ReportRow what each run file
 * adds; in the tables both end their lines through LineEndOf, so head and rows agree. The numbers
 * arrive as finished text, so their style has to be picked with NumberStyleOf beforehand.
 * Resume.cpp compares existing files with these heads and counts the cells of these rows, so a
 * change of layout here needs a matching one there.
 */
#include "ReportFormat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace {

const char* const kPeakLabels[kPeakLines] = {"Peak 1", "Peak 2", "Peak 3", "Peak 4",
                                             "Peak 5", "Peak 6", "Peak 7", "Peak 8"};
// The names of the two numbers of a peak line, as the header rows of the tables give them.
const char* const kTimeName = "retention time";
const char* const kAreaName = "area";

// "File " right-aligned in 20 columns.
constexpr std::string_view kRowStart = "               File ";
constexpr std::size_t kNumberWidth = 20;

char SeparatorOf(ReportFormat format) {
    return format == ReportFormat::Tsv ? '\t' : ',';
}

std::string_view LineEndOf(ReportFormat format) {
    return WrittenInBinary(format) ? "\r\n" : "\n";
}

std::string Capitalised(std::string name) {
    // toupper is defined only for values of unsigned char and EOF, so a plain char, which may be
    // negative, is cast first.
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

std::string FixedHeader() {
    std::string header = "File ID";
    for (std::size_t peak = 0; peak < kPeakLines; ++peak) {
        const std::string_view label = kPeakLabels[peak];
        // Right-aligns each label: the first ends at column 7 + 45 = 52, each later one 40 columns
        // further on, the width of a peak's two numbers.
        header.append((peak == 0 ? 45 : 40) - label.size(), ' ');
        header += label;
    }
    return header;
}

// "Run,Peak 1 retention time,Peak 1 area,...,Problem", or its tab-separated twin.
std::string WideHeader(char separator) {
    // Gives 1 + 8 * 2 + 1 = 18 columns, the count that WideRow fills and that RowChecker in
    // Resume.cpp expects.
    std::string header = "Run";
    for (const char* label : kPeakLabels)
        for (const char* name : {kTimeName, kAreaName})
            header.append(1, separator).append(label).append(1, ' ').append(name);
    return header.append(1, separator).append(kProblemColumn);
}

std::string LongHeader() {
    return std::string("Run,Peak,") + Capitalised(kTimeName) + "," + Capitalised(kAreaName) + "," +
           std::string(kProblemColumn);
}

void AppendIndex(std::string& row, int index) {
    // Twelve characters hold the longest 32-bit int, "-2147483648" with 11; to_chars writes no
    // terminating zero, so the end it returns sets the length.
    char digits[12];
    row.append(digits, std::to_chars(digits, digits + sizeof digits, index).ptr);
}

void FixedRow(const ReportRowOf& run, std::string& row) {
    row += kRowStart;
    AppendIndex(row, run.index);
    for (std::size_t i = 0; i < run.numbers.lengths.size(); ++i) {
        const std::string_view text = run.numbers.Text(i);
        // The subtraction is unsigned, so no text may be longer than 20 characters.
        // NumberStyle::Report keeps to that ("-1.23457e-308" has 13); NumberStyle::Shortest may
        // need 24.
        row.append(kNumberWidth - text.size(), ' ') += text;
    }
    row += '\n';
}

// The problems as the last cell of a row of format.
void AppendProblems(ReportFormat format, std::string_view problems, std::string& row) {
    row += SeparatorOf(format);
    if (format == ReportFormat::Tsv) {
        // A tab or line end inside the text would split the cell or the row, and nothing is quoted
        // in this format.
        for (const char c : problems)
            row += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
        return;
    }
    if (problems.find_first_of(",\"\r\n") == std::string_view::npos) {
        row += problems;
        return;
    }
    // Quotes inside are doubled: a "b", c becomes "a ""b"", c".
    row += '"';
    for (const char c : problems)
        row.append(c == '"' ? 2 : 1, c);
    row += '"';
}

void WideRow(ReportFormat format, const ReportRowOf& run, std::string& row) {
    AppendIndex(row, run.index);
    for (std::size_t i = 0; i < run.numbers.lengths.size(); ++i)
        (row += SeparatorOf(format)) += run.numbers.Text(i);
    AppendProblems(format, run.problems, row);
    row += LineEndOf(format);
}

// One row per peak; one row without peak and numbers for a missing run file.
void LongRows(const ReportRowOf& run, std::string& row) {
    const std::size_t peaks = run.missing ? 1 : kPeakLines;
    for (std::size_t peak = 0; peak < peaks; ++peak) {
        AppendIndex(row, run.index);
        if (run.missing) {
            // With the separator that AppendProblems puts first this makes four commas, so the row
            // keeps its five cells: "7,,,," and then the problem.
            row += ",,,";
        } else {
            ((row += ',') += static_cast<char>('1' + peak)) += ',';
            ((row += run.numbers.Text(2 * peak)) += ',') += run.numbers.Text(2 * peak + 1);
        }
        AppendProblems(ReportFormat::Long, run.problems, row);
        row += "\r\n";
    }
}

// Whether path ends in extension, a lower-case one, in any case.
bool EndsInLowerCase(std::string_view path, std::string_view extension) {
    // The length is checked first, as path.end() - extension.size() would otherwise point before
    // the start of a short path.
    return path.size() >= extension.size() &&
           std::equal(extension.begin(), extension.end(), path.end() - extension.size(),
                      [](char lower, char c) {
                          return lower == std::tolower(static_cast<unsigned char>(c));
                      });
}

} // namespace

// Names match exactly, in lower case only: "CSV" gives nullopt.
std::optional<ReportFormat> ReportFormatNamed(std::string_view name) {
    if (name == "fixed")
        return ReportFormat::Fixed;
    if (name == "csv")
        return ReportFormat::Csv;
    if (name == "tsv")
        return ReportFormat::Tsv;
    if (name == "long")
        return ReportFormat::Long;
    if (name == "xlsx")
        return ReportFormat::Xlsx;
    return std::nullopt;
}

ReportFormat ReportFormatOfPath(std::string_view path) {
    if (EndsInLowerCase(path, ".xlsx"))
        return ReportFormat::Xlsx;
    if (EndsInLowerCase(path, ".csv"))
        return ReportFormat::Csv;
    // Long is not picked by any file name, as it shares ".csv" with the wide table; only
    // ReportFormatNamed gives it.
    return EndsInLowerCase(path, ".tsv") ? ReportFormat::Tsv : ReportFormat::Fixed;
}

std::string UnwrittenFormatOfPath(std::string_view path) {
    // Whole endings are compared, so "a.xlsx" does not match ".xls" and gets "".
    for (const char* const extension : {".xls", ".xlsm", ".xlsb", ".ods"})
        if (EndsInLowerCase(path, extension))
            return std::string("a ") + extension +
                   " file is not written (the report is written as an .xlsx workbook, a .csv or "
                   ".tsv table, or text)";
    return "";
}

NumberStyle NumberStyleOf(ReportFormat format) {
    return format == ReportFormat::Fixed ? NumberStyle::Report : NumberStyle::Shortest;
}

bool WrittenInBinary(ReportFormat format) {
    return format == ReportFormat::Csv || format == ReportFormat::Long ||
           format == ReportFormat::Xlsx;
}

const std::string& FirstLineOf(ReportFormat format) {
    // Indexed by the enum's value, so the order must stay Fixed, Csv, Tsv, Long. Xlsx has no entry
    // and must not be asked for.
    static const std::array<std::string, 4> lines = {std::string(kReportTitle), WideHeader(','),
                                                     WideHeader('\t'), LongHeader()};
    return lines[static_cast<std::size_t>(format)];
}

std::string ReportHead(ReportFormat format, int startIndex, int endIndex) {
    if (format != ReportFormat::Fixed)
        return FirstLineOf(format) + std::string(LineEndOf(format));
    return std::string(kReportTitle) + "\n\nStart File Index:   " + std::to_string(startIndex) +
           "\nEnd File Index:     " + std::to_string(endIndex) + "\n\n" + FixedHeader() + "\n";
}

void ReportRow(ReportFormat format, const ReportRowOf& run, std::string& row) {
    row.clear();
    switch (format) {
    case ReportFormat::Fixed:
        return FixedRow(run, row);
    case ReportFormat::Long:
        return LongRows(run, row);
    case ReportFormat::Csv:
    case ReportFormat::Tsv:
    case ReportFormat::Xlsx: // never written as text
        break;
    }
    WideRow(format, run, row);
}
