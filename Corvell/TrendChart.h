#pragma once

#include "PeakSeries.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The trend chart of a range as an SVG file: a panel for each of the sixteen series (a row per
// peak; retention time on the left, area on the right), each run's value across the run index,
// its limits (mean, ± 2 SD dashed, ± 3 SD solid) and the runs outside ± 3 SD circled and
// labelled with their index. Plain SVG 1.1 (presentation attributes, generic fonts), so that
// browsers, office suites and librsvg all draw it.
//
// Each panel is kPlotWidth pixels wide. A range of at most that many runs gives each run a point
// of its own, joined to the next, with a gap where a run lacks a value; a longer one gives each
// pixel column one vertical stroke from the lowest to the highest value of its runs, joined
// through the first and last value of each. The chart keeps only what its columns need, so
// that memory and the file's size are bounded for any range.
// The start of every chart that TTrendChart writes, by which an existing file is known to be
// one.
std::string_view TrendChartStart();

class TTrendChart {
  public:
    static constexpr int kPlotWidth = 480;

    // The chart of the runs startIndex to endIndex (none when endIndex < startIndex).
    TTrendChart(int startIndex, int endIndex);

    // Takes the numbers of run index, NaN where it has none; runs are given in index order, and
    // one never given has no values. Values that are not finite are left out like NaN.
    void Add(std::int64_t index, const PeakNumbers& values);

    // Writes the chart, titled with the range and title (a folder, say), with the limits of each
    // series and the runs outside them; false when the stream failed.
    bool Write(std::ostream& out, const std::string& title,
               const std::array<SeriesLimits, kSeriesCount>& limits,
               const std::vector<OutsideLimits>& outside) const;

    // What the chart keeps of one pixel column (one run while runs are no more than columns).
    struct Column {
        double first = 0;
        double last = 0;
        double lowest = 0;
        double highest = 0;
        bool filled = false;
    };

  private:
    std::int64_t start;
    std::int64_t runs;
    std::int64_t columnCount;
    std::array<std::vector<Column>, kSeriesCount> columns;
};
