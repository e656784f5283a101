/*
 * Draws the trend of each series over a range of runs as one SVG page, in two stages.
 * TTrendChart::Add folds the runs into at most kPlotWidth columns, so memory and file size stay
 * bounded however long the range; Write then turns the columns, the limits and the runs outside
 * them into a panel per series. PanelPlot places a panel, and PanelAxis must give its scale before
 * anything is drawn, since Plot::Y divides by it. SVG paints later parts over earlier ones, so
 * grid, limits, values and marks are written in that order.
 */
#include "TrendChart.h"

#include "ChartAxis.h"
#include "SvgText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <utility>

namespace {

using Column = TTrendChart::Column;

// The page: a title block, then the panels in eight rows of two.
constexpr double kPageWidth = 1160;
constexpr double kPanelPitchX = 580;
constexpr double kPlotLeft = 72; // room for the value axis's labels
constexpr double kPlotRightMargin = kPanelPitchX - kPlotLeft - TTrendChart::kPlotWidth;
constexpr double kPanelsTop = 70;
// Of the 148 units, 22 hold the heading and 100 the plot; the 26 below take the index axis, whose
// labels have their baseline 14 under the plot.
constexpr double kRowPitch = 148;
constexpr double kPlotTopInRow = 22; // below the panel's heading
constexpr double kPlotHeight = 100;
constexpr double kPageHeight = kPanelsTop + 8 * kRowPitch + 6;

// Points closer than this are drawn as a line alone, without a dot for each run.
constexpr double kDotSpacing = 4;
// At most this many runs outside the limits are labelled in a panel, the farthest first.
constexpr std::size_t kLabelsPerPanel = 12;
constexpr double kLabelCharacterWidth = 5.5; // of a digit at the labels' 9 pixels, about

constexpr const char* kValueColour = "#1f5fa8";
constexpr const char* kOutsideColour = "#c8102e";
constexpr const char* kTwoSdColour = "#e08a00";
constexpr const char* kMeanColour = "#333333";

// The plot area of a panel and its scales.
struct Plot {
    double left = 0;
    double top = 0;
    double width = TTrendChart::kPlotWidth;
    double height = kPlotHeight;
    std::int64_t start = 0;
    std::int64_t runs = 1;
    std::int64_t columns = 1;
    ValueAxis axis;

    double Bottom() const { return top + height; }
    double Right() const { return left + width; }
    // The middle of the column, hence the 0.5: in a plot 500 wide with 10 columns, column 0 stands
    // 25 from the left edge. With as many columns as runs, RunX gives the same places, so the
    // marks meet the line.
    double ColumnX(std::int64_t column) const {
        return left + (static_cast<double>(column) + 0.5) * width / static_cast<double>(columns);
    }
    double RunX(std::int64_t index) const {
        return left +
               (static_cast<double>(index - start) + 0.5) * width / static_cast<double>(runs);
    }
    // Halves, so that no span near the largest double overflows.
    double Y(double value) const {
        // SVG's y grows downwards, so axis.high lands on top: on an axis from 0 to 10 with a
        // height of 100, 7.5 gives (5 - 3.75) / 5 * 100 = 25 below the top. axis.high must be
        // above axis.low.
        return top + (axis.high / 2 - value / 2) / (axis.high / 2 - axis.low / 2) * height;
    }
};

// A run outside the limits as a panel shows it: in each column, the farthest above the mean and
// the farthest below, so that a range full of them still gives a file of bounded size.
struct Mark {
    std::int64_t index = 0;
    double value = 0;
    double sds = 0;
    bool set = false;
};

struct SeriesMarks {
    std::vector<Mark> marks; // two for each column: below, above
    // Counts the runs outside in the range, also those whose mark gave way to a farther one.
    std::size_t outsideCount = 0;
};

// A finite mean and SD are not enough, as mean + 3 * SD can still overflow to infinity; with both
// 3 SD ends finite, the 2 SD lines between them are too. An SD of 0 passes, and the lines then
// coincide. PanelAxis and WriteLimits must use the same test, so that the lines drawn lie within
// the axis.
bool LimitsUsable(const SeriesLimits& limits) {
    return limits.known && std::isfinite(limits.mean) && std::isfinite(limits.sd) &&
           limits.sd >= 0 && std::isfinite(limits.mean + 3 * limits.sd) &&
           std::isfinite(limits.mean - 3 * limits.sd);
}

// Series alternate between a peak's retention time and its area: series 5 gives 5 / 2 + 1 = 3 and
// is odd, so it is "Peak 3 area".
std::string SeriesName(std::size_t series) {
    return "Peak " + std::to_string(series / 2 + 1) +
           (series % 2 == 0 ? " retention time" : " area");
}

std::string SeriesId(std::size_t series) {
    return "series" + std::to_string(series);
}

// attributes go straight after a closing quote, so they must start with a space unless empty;
// nothing is escaped here.
void WriteLine(std::ostream& out, double x1, double y1, double x2, double y2,
               const std::string& attributes) {
    out << "<line x1=\"" << Coordinate(x1) << "\" y1=\"" << Coordinate(y1) << "\" x2=\""
        << Coordinate(x2) << "\" y2=\"" << Coordinate(y2) << '"' << attributes << "/>\n";
}

// escapedText is written as it is: the caller must already have passed anything that may hold
// markup through XmlEscaped.
void WriteText(std::ostream& out, double x, double y, const std::string& attributes,
               const std::string& escapedText) {
    out << "<text x=\"" << Coordinate(x) << "\" y=\"" << Coordinate(y) << '"' << attributes << '>'
        << escapedText << "</text>\n";
}

void WriteCircle(std::ostream& out, double x, double y, const char* radius,
                 const std::string& attributes) {
    out << "<circle cx=\"" << Coordinate(x) << "\" cy=\"" << Coordinate(y) << "\" r=\"" << radius
        << '"' << attributes << "/>\n";
}

std::string RangeText(std::int64_t start, std::int64_t runs) {
    if (runs == 0)
        return "No runs";
    return "Runs " + std::to_string(start) + " to " + std::to_string(start + runs - 1);
}

// The legend: a sample of each line and mark with what it means.
void WriteLegend(std::ostream& out, std::int64_t runs, std::int64_t columns) {
    const double y = 50;
    out << "<g font-size=\"11\" fill=\"#333333\">\n";
    // Where runs > columns, columns is at least 1; an empty range has 0 of both and takes the
    // other text, so there is no division by 0. With 1250 runs in 500 columns the quotient is 2.5,
    // written as "about 3".
    const std::string valueText =
        runs > columns ? "lowest to highest value of each column's runs (about " +
                             std::to_string(std::llround(static_cast<double>(runs) /
                                                         static_cast<double>(columns))) +
                             " a column)"
                       : "each run's value, a gap where a run lacks it";
    double x = 20;
    // Places a glyph and its text, then moves x on by an estimate of the text's width, 6.2 for
    // each byte: "mean" moves it by 30 + 24.8 + 24 = 78.8. The glyph must be made before this
    // call, while x still stands at its own place.
    const auto item = [&](const std::string& glyph, const std::string& text) {
        out << glyph;
        WriteText(out, x + 30, y + 4, "", XmlEscaped(text));
        x += 30 + 6.2 * static_cast<double>(text.size()) + 24;
    };
    const auto sampleLine = [&](const std::string& attributes) {
        std::ostringstream glyph;
        WriteLine(glyph, x, y, x + 24, y, attributes);
        return glyph.str();
    };
    item(sampleLine(std::string(" stroke=\"") + kValueColour + "\" stroke-width=\"1.2\""),
         valueText);
    item(sampleLine(std::string(" stroke=\"") + kMeanColour + '"'), "mean");
    item(sampleLine(std::string(" stroke=\"") + kTwoSdColour + "\" stroke-dasharray=\"5 3\""),
         "\xC2\xB1 2 SD");
    item(sampleLine(std::string(" stroke=\"") + kOutsideColour + '"'), "\xC2\xB1 3 SD");
    std::ostringstream circle;
    WriteCircle(circle, x + 12, y, "4",
                std::string(" fill=\"none\" stroke=\"") + kOutsideColour +
                    "\" stroke-width=\"1.5\"");
    item(circle.str(), "outside \xC2\xB1 3 SD, with its run");
    out << "</g>\n";
}

void WriteHead(std::ostream& out, const std::string& heading, std::int64_t runs,
               std::int64_t columns) {
    const std::string width = Coordinate(kPageWidth);
    const std::string height = Coordinate(kPageHeight);
    // TrendChartStart ends inside the width attribute, so this goes on with its closing quote. The
    // font group opened last stays open for the panels and is closed at the end of Write; heading
    // must be escaped already.
    out << TrendChartStart() << "\" height=\"" << height << "\" viewBox=\"0 0 " << width << ' '
        << height << "\">\n"
        << "<title>" << heading << "</title>\n"
        << "<rect x=\"0\" y=\"0\" width=\"" << width << "\" height=\"" << height
        << "\" fill=\"#ffffff\"/>\n"
        << "<g font-family=\"sans-serif\">\n";
    WriteText(out, 20, 30, " font-size=\"18\" font-weight=\"bold\" fill=\"#111111\"", heading);
    WriteLegend(out, runs, columns);
}

// The value range that a panel must show: its values, its limits and its marks.
ValueAxis PanelAxis(const std::vector<Column>& columns, const SeriesLimits& limits,
                    const SeriesMarks& marks) {
    // The span starts inside out, so the first value covered sets both ends. If it is still so
    // afterwards, nothing was covered, and 0 takes the place of the infinities.
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -lowest;
    const auto cover = [&](double value) {
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    };
    for (const Column& column : columns)
        if (column.filled) {
            cover(column.lowest);
            cover(column.highest);
        }
    if (LimitsUsable(limits)) {
        cover(limits.mean - 3 * limits.sd);
        cover(limits.mean + 3 * limits.sd);
    }
    for (const Mark& mark : marks.marks)
        if (mark.set)
            cover(mark.value);
    if (lowest > highest)
        lowest = highest = 0;
    return RoundValueAxis(lowest, highest, 4);
}

void WriteHeading(std::ostream& out, std::size_t series, const Plot& plot,
                  const SeriesLimits& limits, std::size_t outsideCount) {
    const double y = plot.top - kPlotTopInRow + 14;
    WriteText(out, plot.left, y, " font-size=\"12\" font-weight=\"bold\" fill=\"#111111\"",
              SeriesName(series));
    std::string stats = "no limits";
    if (LimitsUsable(limits))
        stats = "mean " + Figure(limits.mean) + ", SD " + Figure(limits.sd) + ", " +
                std::to_string(outsideCount) + " outside \xC2\xB1 3 SD";
    WriteText(out, plot.Right(), y, " font-size=\"10\" text-anchor=\"end\" fill=\"#555555\"",
              XmlEscaped(stats));
}

void WriteValueAxis(std::ostream& out, const std::string& id, const Plot& plot) {
    out << "<g id=\"" << id << "-y-axis\" font-size=\"10\" text-anchor=\"end\" fill=\"#444444\">\n";
    for (double tick : plot.axis.ticks) {
        const double y = plot.Y(tick);
        WriteLine(out, plot.left, y, plot.Right(), y, " stroke=\"#e6e6e6\"");
        // The 3.5 lowers the baseline so that 10-pixel digits stand about level with their grid
        // line.
        WriteText(out, plot.left - 5, y + 3.5, "", TickLabel(tick, plot.axis));
    }
    out << "</g>\n";
}

void WriteIndexAxis(std::ostream& out, const std::string& id, const Plot& plot) {
    out << "<g id=\"" << id
        << "-x-axis\" font-size=\"10\" text-anchor=\"middle\" fill=\"#444444\">\n";
    if (plot.runs > 0)
        for (std::int64_t tick : RoundIndexTicks(plot.start, plot.start + plot.runs - 1, 6)) {
            const double x = plot.RunX(tick);
            WriteLine(out, x, plot.Bottom(), x, plot.Bottom() + 4, " stroke=\"#888888\"");
            WriteText(out, x, plot.Bottom() + 14, "", std::to_string(tick));
        }
    out << "</g>\n";
}

void WriteLimits(std::ostream& out, const std::string& id, const Plot& plot,
                 const SeriesLimits& limits) {
    if (!LimitsUsable(limits))
        return;
    out << "<g id=\"" << id << "-limits\" stroke-width=\"1\">\n";
    const auto line = [&](double value, const std::string& attributes) {
        WriteLine(out, plot.left, plot.Y(value), plot.Right(), plot.Y(value), attributes);
    };
    const std::string threeSd = std::string(" stroke=\"") + kOutsideColour + '"';
    const std::string twoSd =
        std::string(" stroke=\"") + kTwoSdColour + "\" stroke-dasharray=\"5 3\"";
    // The mean is drawn last, so that it stays visible when a small SD brings the lines together.
    line(limits.mean - 3 * limits.sd, threeSd);
    line(limits.mean + 3 * limits.sd, threeSd);
    line(limits.mean - 2 * limits.sd, twoSd);
    line(limits.mean + 2 * limits.sd, twoSd);
    line(limits.mean, std::string(" stroke=\"") + kMeanColour + '"');
    out << "</g>\n";
}

// One line through a stretch of filled columns: in each, its first value, its lowest and
// highest, and its last, so that a column of many runs is a vertical stroke. A stretch of one
// point is a dot, as a line of one point draws nothing.
class StretchWriter {
  public:
    StretchWriter(std::ostream& stream, const Plot& panel) : out(stream), plot(panel) {}

    // The four points share one x, and a point whose text equals the one before is left out. A
    // column of a single run has four equal values and gives one point; values 3, 1, 5 and 2 give
    // a stroke from 3 to 1, up to 5 and back to 2. The texts are compared after rounding to a
    // tenth, so values that fall on the same spot merge too.
    void Add(std::int64_t column, const Column& values) {
        const std::string x = Coordinate(plot.ColumnX(column));
        for (double value : {values.first, values.lowest, values.highest, values.last}) {
            std::string point = x + ',' + Coordinate(plot.Y(value));
            if (point != previous) {
                points += (points.empty() ? "" : " ") + point;
                ++pointCount;
                previous = std::move(point);
            }
        }
        lastX = plot.ColumnX(column);
        lastY = plot.Y(values.last);
    }

    // Writes what has been gathered and starts afresh. With no point gathered it writes nothing,
    // so WriteValues can call it at each empty column and once more after the last, to close a
    // stretch that reaches the end.
    void End() {
        if (pointCount == 1)
            WriteCircle(out, lastX, lastY, "1.5",
                        std::string(" fill=\"") + kValueColour + "\" stroke=\"none\"");
        else if (pointCount > 1)
            out << "<polyline points=\"" << points << "\"/>\n";
        points.clear();
        previous.clear();
        pointCount = 0;
    }

  private:
    std::ostream& out;
    const Plot& plot;
    std::string points;
    std::string previous;
    std::size_t pointCount = 0;
    double lastX = 0;
    double lastY = 0;
};

void WriteValues(std::ostream& out, const std::string& id, const Plot& plot,
                 const std::vector<Column>& columns) {
    // SVG fills a polyline in black by default, hence the fill of none; dots and text set their
    // own fill and turn off the stroke they would inherit.
    out << "<g id=\"" << id << "-values\" fill=\"none\" stroke=\"" << kValueColour
        << "\" stroke-width=\"1.2\" stroke-linejoin=\"round\">\n";
    StretchWriter stretch(out, plot);
    for (std::size_t column = 0; column < columns.size(); ++column) {
        if (columns[column].filled)
            stretch.Add(static_cast<std::int64_t>(column), columns[column]);
        else
            stretch.End();
    }
    stretch.End();
    // Dots for the runs, where they stand apart enough to be told from the line.
    if (plot.runs <= plot.columns && plot.width / static_cast<double>(plot.runs) >= kDotSpacing)
        for (std::size_t column = 0; column < columns.size(); ++column)
            if (columns[column].filled)
                WriteCircle(out, plot.ColumnX(static_cast<std::int64_t>(column)),
                            plot.Y(columns[column].first), "2",
                            std::string(" fill=\"") + kValueColour + "\" stroke=\"none\"");
    if (std::none_of(columns.begin(), columns.end(), [](const Column& c) { return c.filled; }))
        WriteText(out, plot.left + plot.width / 2, plot.top + plot.height / 2 + 4,
                  " font-size=\"11\" text-anchor=\"middle\" fill=\"#888888\" stroke=\"none\"",
                  "no values");
    out << "</g>\n";
}

// A label's box, to keep labels from covering one another.
struct Box {
    double left, top, right, bottom;
    bool Overlaps(const Box& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// Labels mark with its run's index beside it (right or left of it, level with it or a little
// above or below), in the first place inside the panel that no label placed takes; none when
// every place is taken.
void WriteLabel(std::ostream& out, const Plot& plot, const Mark& mark, std::vector<Box>& placed) {
    const std::string text = std::to_string(mark.index);
    const double x = plot.RunX(mark.index);
    const double y = plot.Y(mark.value);
    // Index 1234 gives 5.5 * 4 + 2 = 24, so a label on the left starts 6 + 24 = 30 before the run
    // and ends 6 short of it.
    const double width = kLabelCharacterWidth * static_cast<double>(text.size()) + 2;
    // Labels may stray into the margins at the sides, 8 above the plot and 4 below it, but not
    // into the next panel.
    const Box panel{plot.left - kPlotLeft + 4, plot.top - 8, plot.Right() + kPlotRightMargin,
                    plot.Bottom() + 4};
    for (const auto& [dx, dy] : {std::pair{6.0, 3.0},
                                 {-6.0 - width, 3.0},
                                 {6.0, -6.0},
                                 {-6.0 - width, -6.0},
                                 {6.0, 12.0},
                                 {-6.0 - width, 12.0}}) {
        // y + dy is the text's baseline, so the box reaches 9 above it, the font's size, and 1
        // below.
        const Box box{x + dx, y + dy - 9, x + dx + width, y + dy + 1};
        const bool inside = box.left >= panel.left && box.right <= panel.right &&
                            box.top >= panel.top && box.bottom <= panel.bottom;
        if (inside && std::none_of(placed.begin(), placed.end(),
                                   [&](const Box& other) { return box.Overlaps(other); })) {
            WriteText(out, box.left, y + dy, "", text);
            placed.push_back(box);
            return;
        }
    }
}

void WriteOutside(std::ostream& out, const std::string& id, const Plot& plot,
                  const SeriesMarks& marks) {
    std::vector<const Mark*> shown;
    for (const Mark& mark : marks.marks)
        if (mark.set)
            shown.push_back(&mark);
    if (shown.empty())
        return;
    out << "<g id=\"" << id << "-outside\" font-size=\"9\" fill=\"" << kOutsideColour << "\">\n";
    for (const Mark* mark : shown)
        WriteCircle(out, plot.RunX(mark->index), plot.Y(mark->value), "4",
                    std::string(" fill=\"none\" stroke=\"") + kOutsideColour +
                        "\" stroke-width=\"1.5\"");
    // Farthest first, so that those labels get the free places; the stable sort keeps marks that
    // are equally far in column order.
    std::stable_sort(shown.begin(), shown.end(), [](const Mark* a, const Mark* b) {
        return std::abs(a->sds) > std::abs(b->sds);
    });
    std::vector<Box> placed;
    for (const Mark* mark : shown) {
        // placed grows with a written label alone, so a mark that found no room does not use up
        // one of the 12. The circles above are not limited.
        if (placed.size() == kLabelsPerPanel)
            break;
        WriteLabel(out, plot, *mark, placed);
    }
    out << "</g>\n";
}

// The runs outside the limits that each panel marks, of those of the range.
std::array<SeriesMarks, kSeriesCount> MarksOf(const std::vector<OutsideLimits>& outside,
                                              std::int64_t start, std::int64_t runs,
                                              std::int64_t columns) {
    std::array<SeriesMarks, kSeriesCount> marks;
    for (auto& series : marks)
        series.marks.resize(2 * static_cast<std::size_t>(columns));
    for (const OutsideLimits& run : outside) {
        // With 0 runs no run gets past this test, so the division by runs below is not reached.
        if (run.series >= kSeriesCount || run.index < start || run.index - start >= runs ||
            !std::isfinite(run.value))
            continue;
        SeriesMarks& series = marks[run.series];
        ++series.outsideCount;
        // The same formula as in TTrendChart::Add, so a mark falls in the column of its run's
        // value: index 13 in a range from 10, with 1000 runs in 500 columns, gives 3 * 500 / 1000
        // = 1. The quotient stays below columns, as index - start is at most runs - 1.
        const auto column = static_cast<std::size_t>((run.index - start) * columns / runs);
        // Even slots hold runs below the mean, odd ones runs above it; of two equally far, the
        // first stays.
        Mark& kept = series.marks[2 * column + (run.sds > 0 ? 1 : 0)];
        if (!kept.set || std::abs(run.sds) > std::abs(kept.sds))
            kept = {run.index, run.value, run.sds, true};
    }
    return marks;
}

// Where the panel of series stands on the page, for a range of runs kept in columns.
Plot PanelPlot(std::size_t series, std::int64_t start, std::int64_t runs, std::int64_t columns) {
    const std::size_t row = series / 2;  // a row per peak
    const std::size_t side = series % 2; // retention time, area
    Plot plot;
    // Series 5 is row 2, side 1: its left is 580 + 72 = 652 and its top 70 + 2 * 148 + 22 = 388.
    plot.left = static_cast<double>(side) * kPanelPitchX + kPlotLeft;
    plot.top = kPanelsTop + static_cast<double>(row) * kRowPitch + kPlotTopInRow;
    plot.start = start;
    // An empty range still gets a panel, and the floor of 1 keeps Plot from dividing by 0.
    plot.runs = std::max<std::int64_t>(runs, 1);
    plot.columns = std::max<std::int64_t>(columns, 1);
    return plot;
}

} // namespace

// Built once and kept until the program ends, so the view stays valid. The text stops after the
// width's digits, with the quote left open for WriteHead.
std::string_view TrendChartStart() {
    static const std::string start = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
                                     "width=\"" +
                                     Coordinate(kPageWidth);
    return start;
}

// The 64-bit arithmetic matters: 0 to 2147483647 is one run more than a 32-bit int holds. An end
// before the start gives no runs and no columns. columnCount is worked out from runs, so runs must
// be declared before it in the class.
TTrendChart::TTrendChart(int startIndex, int endIndex)
    : start(startIndex), runs(endIndex >= startIndex ? std::int64_t{endIndex} - startIndex + 1 : 0),
      columnCount(std::min<std::int64_t>(runs, kPlotWidth)) {
    for (auto& series : columns)
        series.resize(static_cast<std::size_t>(columnCount));
}

// Runs outside the range are ignored. A column's first and last values follow the order of the
// calls, so runs must be added by rising index for the line to join up rightly.
void TTrendChart::Add(std::int64_t index, const PeakNumbers& values) {
    if (index < start || index - start >= runs)
        return;
    // With 1000 runs in 500 columns, the first two runs share column 0; while runs is at most
    // kPlotWidth, each run has a column of its own.
    const auto column = static_cast<std::size_t>((index - start) * columnCount / runs);
    for (std::size_t series = 0; series < kSeriesCount; ++series) {
        const double value = values[series];
        // A value that is not finite leaves its column as it was, which shows as a gap if no other
        // run fills it.
        if (!std::isfinite(value))
            continue;
        Column& kept = columns[series][column];
        if (!kept.filled) {
            kept = {value, value, value, value, true};
            continue;
        }
        kept.last = value;
        kept.lowest = std::min(kept.lowest, value);
        kept.highest = std::max(kept.highest, value);
    }
}

bool TTrendChart::Write(std::ostream& out, const std::string& title,
                        const std::array<SeriesLimits, kSeriesCount>& limits,
                        const std::vector<OutsideLimits>& outside) const {
    const std::array<SeriesMarks, kSeriesCount> marks = MarksOf(outside, start, runs, columnCount);
    std::string heading = RangeText(start, runs);
    if (!title.empty())
        heading += " \xE2\x80\x93 " + XmlEscaped(title); // an en dash
    WriteHead(out, heading, runs, columnCount);
    for (std::size_t series = 0; series < kSeriesCount; ++series) {
        Plot plot = PanelPlot(series, start, runs, columnCount);
        plot.axis = PanelAxis(columns[series], limits[series], marks[series]);
        const std::string id = SeriesId(series);
        out << "<g id=\"" << id << "\">\n";
        WriteHeading(out, series, plot, limits[series], marks[series].outsideCount);
        WriteValueAxis(out, id, plot);
        out << "<rect x=\"" << Coordinate(plot.left) << "\" y=\"" << Coordinate(plot.top)
            << "\" width=\"" << Coordinate(plot.width) << "\" height=\"" << Coordinate(plot.height)
            << "\" fill=\"none\" stroke=\"#999999\"/>\n";
        WriteIndexAxis(out, id, plot);
        WriteLimits(out, id, plot, limits[series]);
        WriteValues(out, id, plot, columns[series]);
        WriteOutside(out, id, plot, marks[series]);
        out << "</g>\n";
    }
    out << "</g>\n</svg>\n";
    // Buffered output may fail as late as here, so the state is read after the flush; a failure in
    // an earlier write still shows then.
    out.flush();
    return !out.fail();
}
