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
//   Long   comma-separated, one row per run file and peak: the index, the peak, its two numbers
//   Xlsx   a workbook (Workbook.h), written to a named file only; it has no head nor text rows
enum class ReportFormat { Fixed, Csv, Tsv, Long, Xlsx };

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

// The longest text that ReportRow writes.
constexpr std::size_t kLongestRow = kPeakLines * (11 + 2 + 2 * 25 + 4) + 32;
// Writes the row, or rows, of run file index into row, which has room for kLongestRow
// characters; returns where the text ends.
char* ReportRow(ReportFormat format, int index, const NumberTexts& numbers, char* row);
