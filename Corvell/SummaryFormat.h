#pragma once

#include "PeakSeries.h"
#include "ReportFormat.h"
#include "Statistics.h"

#include <string>
#include <string_view>
#include <vector>

// How the summary of a range is written, in the report's Fixed (for people), Csv or Tsv form
// (Long has none: a summary asked for in it is written as Csv):
//   a header row that names every column, then one row per series: Peak, Number, n, Missing,
//   Mean, SD, %RSD, Min, Min run, Max, Max run, the limits Mean - 3 SD, Mean - 2 SD,
//   Mean + 2 SD, Mean + 3 SD, and Outside limits (the runs outside mean ± 3 SD);
//   after an empty line, the runs outside the action limits: Run, Peak, Number, Value, SDs from
//   mean; after another, the consecutive runs beyond a warning limit on the same side: First
//   run, Second run, Peak, Number, Side, First value, Second value.
// Numbers are written in the shortest text that reads back as the same double, so that a
// summary of any form gives exact limits to a later one; a figure there is none of is an empty
// cell ("-" in the fixed-width form). Fixed has a title block before the header row and a
// "(none)" line for an empty list.

// The one row of a series.
struct SeriesRow {
    SeriesFigures figures;
    SeriesLimits limits;
    std::int64_t outside = 0;
};

// The form a summary is written in: Fixed, Csv or Tsv.
ReportFormat SummaryFormatOf(ReportFormat format);

// The first line of a summary of format, without its line end: what tells a summary.
const std::string& SummaryFirstLine(ReportFormat format);
// Whether text, the start of a file, begins as a summary of one of the forms.
bool BeginsAsSummary(std::string_view text);
// Which form the first line of a summary is, by its first line; false when it is none.
bool SummaryFormatOfFirstLine(std::string_view line, ReportFormat& format);

// The lines before the series rows; limitsSource names where the limits come from ("" for the
// range's own).
std::string SummaryHead(ReportFormat format, int startIndex, int endIndex,
                        const std::string& limitsSource);
std::string SummaryRow(ReportFormat format, std::size_t series, const SeriesRow& row);
std::string OutsideHead(ReportFormat format);
std::string OutsideRow(ReportFormat format, const OutsideLimits& run);
std::string PairsHead(ReportFormat format);
// Runs first and second of one series, consecutive, both beyond the same warning limit.
std::string PairRow(ReportFormat format, const OutsideLimits& first, const OutsideLimits& second);
// What closes a section with no rows: "(none)" in the fixed-width form, nothing in a table.
std::string EmptySection(ReportFormat format);
// The names of the columns of the series rows, of the runs outside the action limits and of
// the pairs beyond a warning limit, as their header rows give them.
std::vector<std::string> SeriesColumnNames();
std::vector<std::string> OutsideColumnNames();
std::vector<std::string> PairColumnNames();
// The title of the fixed-width form's list of the runs outside, and of its list of pairs.
std::string_view OutsideTitle();
std::string_view PairsTitle();
// Where the limits come from, as the fixed-width form says: "the range's own mean and SD".
std::string LimitsText(const std::string& limitsSource);
// The line end of format's lines.
std::string_view SummaryLineEnd(ReportFormat format);
