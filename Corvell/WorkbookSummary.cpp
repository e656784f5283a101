/*
 * Lays a summary out on one sheet from top to bottom: the rows of the series, two lines on what
 * they cover and where the limits come from, then the runs outside the limits and the pairs. The
 * summary hands over its rows through callbacks, and SummarySheet turns them into cells. It holds
 * what the steps share: the next row, the rows a list left out, and whether the writes have
 * succeeded so far. After a failed write no more cells are tried, and that flag later tells a
 * workbook error from values that did not read back.
 */
#include "WorkbookSummary.h"

#include "Limits.h"
#include "Summary.h"
#include "SummaryFormat.h"
#include "Workbook.h"

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// The widths of the sheet's columns, for the cells of every list: runs and counts, the
// series' names, and numbers in the digits a spreadsheet shows of them.
constexpr double kRunWidth = 12;
constexpr double kNameWidth = 16;
constexpr double kNumberWidth = 22;
constexpr std::size_t kSeriesColumns = 16;
// One width a column for the whole sheet, since the lists stand below each other in the same
// columns; the order follows the cells of SeriesRowCells, the widest list.
constexpr std::array<double, kSeriesColumns> kWidths = {
    kRunWidth,    kNameWidth,   kNameWidth,   kNumberWidth, kNumberWidth, kNumberWidth,
    kNumberWidth, kNumberWidth, kRunWidth,    kNumberWidth, kRunWidth,    kNumberWidth,
    kNumberWidth, kNumberWidth, kNumberWidth, kNameWidth};

const char* const kValuesLost = "the values of its summary could not be read back";

// Writes the sheet's rows in order, each list cut short where the sheet would end.
class SummarySheet {
  public:
    SummarySheet(TWorkbook& into, TWorkbook::Sheet added) : book(into), sheet(added) {}

    bool Header(const std::vector<std::string>& names) {
        for (std::size_t column = 0; column < names.size() && written; ++column)
            written = book.WriteText(sheet, row, static_cast<int>(column), names[column], true);
        ++row;
        return written;
    }
    bool Line(const std::string& text, bool bold = false) {
        written = written && book.WriteText(sheet, row++, 0, text, bold);
        return written;
    }
    void Skip() { ++row; }
    // Starts a row of a list that must leave reserve rows below it; false, counting it, when
    // the sheet has no room for it.
    bool Room(std::int64_t reserve) {
        // A refused row leaves row where it was, so the rest of the list is refused and counted
        // too. If RowsPerSheet were 100, a reserve of 5 would allow rows up to index 95.
        if (row + reserve <= book.RowsPerSheet())
            return true;
        ++left;
        return false;
    }
    void Number(int column, double number) {
        written = written && book.WriteNumber(sheet, row, column, number);
    }
    void Text(int column, const std::string& text) {
        written = written && book.WriteText(sheet, row, column, text);
    }
    void EndRow() { ++row; }
    // Closes a list: "(none)" for one without rows, a count of the rows left out of one cut
    // short.
    bool EndList(bool any, const std::string& what) {
        // Rows left out imply that there were some, so any matters only when left is 0.
        if (left > 0)
            Line("... and " + std::to_string(left) + " more " + what +
                 ", past the rows a sheet holds");
        else if (!any)
            Line("(none)");
        left = 0;
        return written;
    }
    bool Written() const { return written; }

  private:
    TWorkbook& book;
    TWorkbook::Sheet sheet;
    std::int64_t row = 0;
    std::int64_t left = 0;
    bool written = true;
};

// Fills one row, whose columns must keep the order of SeriesColumnNames. A figure that does not
// exist is passed as NaN: mean, minimum and maximum without values, SD and RSD when the summary
// has none, limits and the count outside them when the limits are not known.
void SeriesRowCells(SummarySheet& out, std::size_t series, const SeriesRow& row) {
    const SeriesFigures& figures = row.figures;
    const bool any = figures.n > 0;
    const SeriesLimits& limits = row.limits;
    const double none = std::numeric_limits<double>::quiet_NaN();
    const auto limit = [&](double sds) { return limits.known ? LimitAt(limits, sds) : none; };
    out.Number(0, PeakOfSeries(series));
    out.Text(1, NumberOfSeries(series));
    out.Number(2, static_cast<double>(figures.n));
    out.Number(3, static_cast<double>(figures.missing));
    out.Number(4, any ? figures.mean : none);
    out.Number(5, figures.sd.value_or(none));
    out.Number(6, figures.rsd.value_or(none));
    out.Number(7, any ? figures.min : none);
    out.Number(8, any ? static_cast<double>(figures.minRun) : none);
    out.Number(9, any ? figures.max : none);
    out.Number(10, any ? static_cast<double>(figures.maxRun) : none);
    // Lower action, lower warning, upper warning, upper action: the sign of the SDs chooses the
    // side of the mean.
    out.Number(11, limit(-kActionSds));
    out.Number(12, limit(-kWarningSds));
    out.Number(13, limit(kWarningSds));
    out.Number(14, limit(kActionSds));
    out.Number(15, limits.known ? static_cast<double>(row.outside) : none);
    out.EndRow();
}

// The runs outside the action limits, leaving room below for the list of pairs.
bool OutsideList(SummarySheet& out, TSummary& summary) {
    out.Skip();
    out.Line(std::string(OutsideTitle()), true);
    out.Header(OutsideColumnNames());
    bool any = false;
    constexpr std::int64_t kReserve = 5; // its end, then the pairs' gap, title, header and end
    const bool read = summary.VisitOutside([&](const OutsideLimits& run) {
        any = true;
        // The visit goes on past the last row that fits, since the runs left out still have to be
        // counted.
        if (!out.Room(kReserve))
            return;
        out.Number(0, static_cast<double>(run.index));
        out.Number(1, PeakOfSeries(run.series));
        out.Text(2, NumberOfSeries(run.series));
        out.Number(3, run.value);
        out.Number(4, run.sds);
        out.EndRow();
    });
    // False for a failed read as for a failed write; the caller asks Written which it was.
    return read && out.EndList(any, "runs outside the limits");
}

bool PairList(SummarySheet& out, TSummary& summary) {
    out.Skip();
    out.Line(std::string(PairsTitle()), true);
    out.Header(PairColumnNames());
    bool any = false;
    const bool read =
        summary.VisitPairs([&](const OutsideLimits& first, const OutsideLimits& second) {
            any = true;
            // One row stays free for the line that ends the list.
            if (!out.Room(1))
                return;
            out.Number(0, static_cast<double>(first.index));
            out.Number(1, static_cast<double>(second.index));
            out.Number(2, PeakOfSeries(first.series));
            out.Text(3, NumberOfSeries(first.series));
            // The first run's sign speaks for both, as the two lie on the same side.
            out.Text(4, first.sds > 0 ? "above" : "below");
            out.Number(5, first.value);
            out.Number(6, second.value);
            out.EndRow();
        });
    return read && out.EndList(any, "pairs");
}

} // namespace

std::string AddSummarySheet(TWorkbook& book, TSummary& summary, const std::string& covered,
                            const std::string& limitsSource) {
    TWorkbook::Sheet sheet = 0;
    if (!book.AddSheet("Summary", sheet))
        return book.Error();
    for (std::size_t column = 0; column < kWidths.size(); ++column)
        if (!book.SetWidth(sheet, static_cast<int>(column), static_cast<int>(column),
                           kWidths[column]))
            return book.Error();
    book.FreezeRows(sheet, 1);
    book.PrintOnePageWide(sheet);
    SummarySheet out(book, sheet);
    out.Header(SeriesColumnNames());
    // These rows skip Room, as there is one a series rather than one a run.
    const bool read = summary.VisitSeriesRows(
        [&out](std::size_t series, const SeriesRow& row) { SeriesRowCells(out, series, row); });
    if (!read)
        return kValuesLost;
    out.Skip();
    out.Line("Figures of " + covered);
    out.Line("Limits: " + LimitsText(limitsSource));
    // If every cell was written, it was the read that failed.
    if (!OutsideList(out, summary) || !PairList(out, summary))
        return out.Written() ? kValuesLost : book.Error();
    return out.Written() ? "" : book.Error();
}
