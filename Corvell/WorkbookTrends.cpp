#include "WorkbookTrends.h"

#include "ChartAxis.h"
#include "Limits.h"
#include "Summary.h"
#include "Workbook.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const char* const kLinesSheet = "Trend lines";
// Each series' three lines on the sheet of lines: the mean, then mean - 3 SD and mean + 3 SD.
constexpr int kLinesPerSeries = 3;
// Where each chart goes: a peak a band of rows, its retention time on the left.
constexpr int kChartRows = 15;
constexpr int kChartColumns = 8;
constexpr int kValueTicks = 5;

// "A", "Z", "AA": the letters of column, from 0.
std::string ColumnLetters(int column) {
    std::string letters;
    for (++column; column > 0; column = (column - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
    return letters;
}

// "=Runs!$B$2:$B$9", "='Trend lines'!$B$2:$B$3".
std::string Range(const std::string& sheet, int column, std::int64_t firstRow,
                  std::int64_t lastRow) {
    const std::string name = sheet.find(' ') == std::string::npos ? sheet : "'" + sheet + "'";
    const std::string letters = "$" + ColumnLetters(column) + "$";
    return "=" + name + "!" + letters + std::to_string(firstRow + 1) + ":" + letters +
           std::to_string(lastRow + 1);
}

// "Peak 3 retention time", as the sheet "Runs" names the series' column.
std::string SeriesTitle(std::size_t series) {
    std::string title = SeriesName(series);
    title[0] = 'P';
    return title;
}

// The hidden sheet of two rows, the first and the last run, that each series' lines run
// between: the mean and the action limits, empty where the series has no limits.
bool AddLinesSheet(TWorkbook& book, const TSummary& summary, double first, double last) {
    TWorkbook::Sheet sheet = 0;
    if (!book.AddSheet(kLinesSheet, sheet))
        return false;
    book.Hide(sheet);
    bool written = book.WriteText(sheet, 0, 0, "Run", true);
    for (std::size_t series = 0; series < kSeriesCount && written; ++series) {
        const int column = 1 + static_cast<int>(series) * kLinesPerSeries;
        const std::string name = SeriesTitle(series);
        written = book.WriteText(sheet, 0, column, name + " mean", true) &&
                  book.WriteText(sheet, 0, column + 1, name + " mean - 3 SD", true) &&
                  book.WriteText(sheet, 0, column + 2, name + " mean + 3 SD", true);
    }
    for (const auto& [row, run] : {std::pair{1, first}, std::pair{2, last}}) {
        written = written && book.WriteNumber(sheet, row, 0, run);
        for (std::size_t series = 0; series < kSeriesCount && written; ++series) {
            const SeriesLimits& limits = summary.Limits()[series];
            if (!limits.known)
                continue;
            const int column = 1 + static_cast<int>(series) * kLinesPerSeries;
            written = book.WriteNumber(sheet, row, column, limits.mean) &&
                      book.WriteNumber(sheet, row, column + 1, LimitAt(limits, -kActionSds)) &&
                      book.WriteNumber(sheet, row, column + 2, LimitAt(limits, kActionSds));
        }
    }
    return written;
}

// The value axis of series' chart: round ticks over its values and its limits lines, rather
// than from 0, which would flatten the runs' differences.
void SetValueAxis(const TSummary& summary, std::size_t series, TWorkbook::Chart& chart) {
    const SeriesFigures& figures = summary.Figures()[series];
    const SeriesLimits& limits = summary.Limits()[series];
    if (figures.n == 0)
        return;
    double low = figures.min;
    double high = figures.max;
    if (limits.known) {
        low = std::min(low, LimitAt(limits, -kActionSds));
        high = std::max(high, LimitAt(limits, kActionSds));
    }
    if (!std::isfinite(low) || !std::isfinite(high))
        return;
    const ValueAxis axis = RoundValueAxis(low, high, kValueTicks);
    if (axis.ticks.size() < 2)
        return;
    chart.low = axis.low;
    chart.high = axis.high;
    chart.step = axis.ticks[1] - axis.ticks[0];
}

// The chart of series over the runs' rows 1 to rows of the sheet "Runs".
TWorkbook::Chart SeriesChart(const TSummary& summary, std::size_t series, double first, double last,
                             std::int64_t rows) {
    const std::string runsSheet = TWorkbook::RunsSheetName(0);
    TWorkbook::Chart chart;
    chart.title = SeriesTitle(series);
    chart.yName = series % 2 == 0 ? "Retention time" : "Area";
    chart.first = first;
    chart.last = last;
    SetValueAxis(summary, series, chart);
    chart.lines.push_back({SeriesTitle(series), Range(runsSheet, 0, 1, rows),
                           Range(runsSheet, 1 + static_cast<int>(series), 1, rows),
                           TWorkbook::ChartLine::Kind::Values});
    if (!summary.Limits()[series].known)
        return chart;
    const std::string runs = Range(kLinesSheet, 0, 1, 2);
    const int column = 1 + static_cast<int>(series) * kLinesPerSeries;
    chart.lines.push_back(
        {"Mean", runs, Range(kLinesSheet, column, 1, 2), TWorkbook::ChartLine::Kind::Centre});
    chart.lines.push_back({"Mean - 3 SD", runs, Range(kLinesSheet, column + 1, 1, 2),
                           TWorkbook::ChartLine::Kind::Limit});
    chart.lines.push_back({"Mean + 3 SD", runs, Range(kLinesSheet, column + 2, 1, 2),
                           TWorkbook::ChartLine::Kind::Limit});
    return chart;
}

// Why a workbook of runs runs has no charts; "" when it has them.
std::string NoChartsBecause(std::int64_t runs) {
    if (runs == 0)
        return "No charts: the workbook holds no runs.";
    if (runs > kChartPoints)
        return "The charts were left out: the workbook holds " + std::to_string(runs) +
               " runs, more than the " + std::to_string(kChartPoints) +
               " points a chart's line can show.";
    return "";
}

} // namespace

std::string AddTrendsSheet(TWorkbook& book, const TSummary& summary, std::int64_t firstRun) {
    TWorkbook::Sheet sheet = 0;
    if (!book.AddSheet("Trends", sheet))
        return book.Error();
    book.PrintOnePageWide(sheet);
    const std::int64_t runs = summary.Runs();
    if (const std::string why = NoChartsBecause(runs); !why.empty())
        return book.WriteText(sheet, 0, 0, why) ? "" : book.Error();
    if (!book.WriteText(sheet, 0, 0,
                        "Each peak's retention time and area across the runs, with the mean and "
                        "mean +/- 3 SD of the summary's limits."))
        return book.Error();
    // The charts show the runs of the first sheet, which holds more than a chart shows.
    const std::int64_t rows = std::min(runs, book.RowsPerSheet());
    const auto first = static_cast<double>(firstRun);
    const auto last = static_cast<double>(firstRun + rows - 1);
    for (std::size_t series = 0; series < kSeriesCount; ++series)
        if (!book.InsertChart(sheet, 1 + static_cast<int>(series / 2) * kChartRows,
                              static_cast<int>(series % 2) * kChartColumns,
                              SeriesChart(summary, series, first, last, rows)))
            return book.Error();
    return AddLinesSheet(book, summary, first, last) ? "" : book.Error();
}
