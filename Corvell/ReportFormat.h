#pragma once

#include "RunFile.h"

#include <optional>
#include <string>
#include <string_view>

// The forms in which the peak report can be written:
//   Fixed  the fixed-width report: a title block with the range, a header row, then one row per
//          run file of "File " and its index and sixteen numbers, each right-aligned in 20
//          columns with six significant digits (nan where none could be read)
//   Csv    comma-separated values (RFC 4180, CR LF line ends): a header row, then one row per
//          run file of its index and the sixteen numbers, each in the shortest text that reads
//          back as the same double, an empty cell where none could be read
//   Tsv    the same, separated by tabs, with the system's line ends
//   Long   comma-separated, one row per run file and peak: the index, the peak, its two numbers;
//          a run file that is missing gets one row, without peak and numbers
//   Xlsx   a workbook (Workbook.h), written to a named file only; it has no head nor text rows
// Each row of a table ends with the column Problem: what was wrong with the run file, as the
// problems name it; empty for a run file read whole.
enum class ReportFormat { Fixed, Csv, Tsv, Long, Xlsx };

// The name of the tables' last column, which reports written before it lack.
inline constexpr std::string_view kProblemColumn = "Problem";

// The first line of the fixed-width report, by which an existing file is known to be one.
inline constexpr std::string_view kReportTitle = "*****     Output HPLC Data      *****";

// The format of a name as --format takes it: "fixed", "csv", "tsv", "long" or "xlsx".
std::optional<ReportFormat> ReportFormatNamed(std::string_view name);
// The format that the name of a report's file picks: ".csv", ".tsv" or ".xlsx" (any case) that
// format, any other name the fixed-width report.
ReportFormat ReportFormatOfPath(std::string_view path);
// Why a report is not written under path, a name that a spreadsheet takes for a format of its
// own that is not written (".xls", ".xlsm", ".xlsb", ".ods", any case); "" for any other name.
std::string UnwrittenFormatOfPath(std::string_view path);

// How a format writes numbers.
NumberStyle NumberStyleOf(ReportFormat format);
// Whether the report's file is written in binary, its line ends being the format's own.
bool WrittenInBinary(ReportFormat format);

// The lines that come before the rows: the title block and the header row, or the header row,
// each ended with "\n" (text mode makes CR LF of it on Windows) or, in binary formats, "\r\n".
std::string ReportHead(ReportFormat format, int startIndex, int endIndex);
// The first line of the report in each format, without its line end.
const std::string& FirstLineOf(ReportFormat format);

// A run file's row, or rows, as a report writes them.
struct ReportRowOf {
    int index;
    const NumberTexts& numbers;
    std::string_view problems; // "" when the run file was read whole
    bool missing;              // whether it is missing (a long table gives it one row)
};

// The row, or rows, of a run file, in row, which is emptied first; in a table the problems
// end each row, quoted as RFC 4180 asks in CSV, its tabs and line ends made blanks in TSV.
void ReportRow(ReportFormat format, const ReportRowOf& run, std::string& row);
