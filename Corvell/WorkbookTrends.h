#pragma once

#include <cstdint>
#include <string>

class TSummary;
class TWorkbook;

// The most points a chart's line shows; a range of more runs gets no charts.
inline constexpr std::int64_t kChartPoints = 32000;

// Adds the sheet "Trends" to book: for each peak a chart of its retention time and one of its
// area across the runs of the sheet "Runs" (the first run firstRun), a gap where a run lacks
// the value, with the mean and mean ± 3 SD of summary's limits, settled, drawn through the
// cells of a hidden sheet "Trend lines". A workbook of more than kChartPoints runs, or of
// none, gets a cell that says why it has no charts instead. "" when it is added, else why not.
std::string AddTrendsSheet(TWorkbook& book, const TSummary& summary, std::int64_t firstRun);
