/*
 * Draws trend charts as SVG, parses the result and checks that the picture says what the data
 * said. Draw writes a chart, parses it and makes the checks that hold for any chart, while
 * ReadAxes and ReadValues pick one panel's parts out of the tree by id. Pixels are turned into
 * values through the panel's own tick labels, so the tests need no knowledge of how the chart
 * chose its scale. RunLacks and RunValue serve both to fill a chart and to predict what it should
 * show, so a change to them moves both sides together.
 */
#include "Corvell/TrendChart.h"

#include "tests/support/NotOnWindows.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XmlReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Marks a value that a run lacks. It also serves as the result of a failed Number, where it makes
// any later comparison within a tolerance false.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
using Limits = std::array<SeriesLimits, kSeriesCount>;

// Reads the whole text or records a failure: "12px" fails because characters are left over. The
// failure does not stop the test, and the caller still gets a value, NaN if nothing could be read.
// std::from_chars ignores the locale but does accept "nan" and "inf", so callers that need a
// finite number must check for it.
double Number(const std::string& text) {
    double value = kNaN;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        ADD_FAILURE() << "not a number: \"" << text << '"';
    return value;
}

struct Point {
    double x;
    double y;
};

// "x,y x,y ..." of a polyline.
std::vector<Point> Points(const std::string& text) {
    // Pairs are split at white space and each at its comma, so "1,2 3,4" gives (1, 2) and (3, 4).
    // An empty text gives no points.
    std::vector<Point> points;
    std::istringstream pairs(text);
    std::string pair;
    while (pairs >> pair) {
        const std::size_t comma = pair.find(',');
        points.push_back({Number(pair.substr(0, comma)), Number(pair.substr(comma + 1))});
    }
    return points;
}

// rsvg-convert draws the file without a word, as the desktops' SVG library does.
void ExpectRenders(const std::string& svg) {
#ifdef VELMORA_RSVG_CONVERT
    // The command and the reads below use bare file names, so the folder must exist first. The
    // converter's error output goes to errors.txt, where even a warning fails the test despite an
    // exit code of 0.
    TempFolder folder;
    WriteFile("chart.svg", svg);
    const std::string command =
        std::string("\"") + VELMORA_RSVG_CONVERT + "\" chart.svg -o chart.png 2> errors.txt";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadFile("errors.txt"), "");
    // These eight bytes are the signature that opens every PNG file, so an empty or broken picture
    // fails here.
    EXPECT_TRUE(ReadFile("chart.png").starts_with("\x89PNG\r\n\x1A\n"));
#else
    (void)svg; // librsvg's rsvg-convert runs on the build machine, not under Wine
#endif
}

// Every coordinate and size in the file is a finite number, and no text says nan or inf.
void ExpectFiniteNumbers(const XmlElement& element) {
    // Only attributes that an element has are checked, as a line and a circle carry different
    // ones. Number takes no unit, so a width of "100%" would fail as well.
    static const std::vector<std::string> numeric = {"x",  "y",  "x1",    "y1",     "x2", "y2",
                                                     "cx", "cy", "width", "height", "r"};
    for (const std::string& key : numeric) {
        if (element.attributes.contains(key)) {
            EXPECT_TRUE(std::isfinite(Number(element.Attribute(key))))
                << element.name << ' ' << key << "=" << element.Attribute(key);
        }
    }
    for (const Point& point : Points(element.Attribute("points")))
        EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y)) << element.name;
    for (const XmlElement& child : element.children)
        ExpectFiniteNumbers(child);
}

// The tree serves for reading values back; the raw text is kept for what parsing hides, such as
// the file's size and its escaping.
struct Chart {
    std::string svg;
    XmlElement root;
};

Chart Draw(const TTrendChart& chart, const std::string& title, const Limits& limits,
           const std::vector<OutsideLimits>& outside = {}) {
    std::ostringstream out;
    // The checks in Draw record failures without stopping, so the caller gets a Chart even then.
    // If parsing failed, its root is an empty element, and a later Group call throws, which
    // GoogleTest reports as a failure of the test.
    EXPECT_TRUE(chart.Write(out, title, limits, outside));
    Chart drawn{out.str(), {}};
    try {
        drawn.root = XmlReader::Parse(drawn.svg);
    } catch (const std::runtime_error& error) {
        ADD_FAILURE() << error.what();
    }
    EXPECT_EQ(drawn.root.name, "svg");
    ExpectFiniteNumbers(drawn.root);
    // The search covers the entire file, titles and ids included, in any case of letters. A title
    // given to Draw must therefore not contain "nan" or "inf" itself: "information" would fail.
    std::string lower = drawn.svg;
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which the bytes of UTF-8 characters can be as plain chars.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_EQ(lower.find("nan"), std::string::npos);
    EXPECT_EQ(lower.find("inf"), std::string::npos);
    ExpectRenders(drawn.svg);
    return drawn;
}

// Finds an element that must be there: series 3 and "-values" give the id "series3-values", and an
// empty part gives the panel itself. It throws when there is none, so tests that expect an element
// to be absent call FindId themselves. The reference points into the chart's tree, so the chart
// must outlive it.
const XmlElement& Group(const Chart& chart, std::size_t series, const std::string& part) {
    const std::string id = "series" + std::to_string(series) + part;
    const XmlElement* group = chart.root.FindId(id);
    if (group == nullptr)
        throw std::runtime_error("no element " + id);
    return *group;
}

// A panel's scales as the file draws them: the first and last tick of each axis, with the
// value or run index that its label gives.
struct Axes {
    double yFirst, valueFirst, yLast, valueLast;
    double xFirst, runFirst, xLast, runLast;

    // A straight line through the two ticks. With 0 at y 200 and 10 at y 100, the value 5 lies at
    // 200 + 5 * (-100) / 10 = 150; the negative step takes care of SVG's y growing downwards. The
    // two ticks must differ in both place and label, or this or its inverse divides by zero.
    double Y(double value) const {
        return yFirst + (value - valueFirst) * (yLast - yFirst) / (valueLast - valueFirst);
    }
    double Value(double y) const {
        return valueFirst + (y - yFirst) * (valueLast - valueFirst) / (yLast - yFirst);
    }
    // Takes a double so that a place between two runs, such as the middle of a gap, can be asked
    // for too.
    double X(double run) const {
        return xFirst + (run - runFirst) * (xLast - xFirst) / (runLast - runFirst);
    }
    double Run(double x) const {
        return runFirst + (x - xFirst) * (runLast - runFirst) / (xLast - xFirst);
    }
};

Axes ReadAxes(const Chart& chart, std::size_t series) {
    const XmlElement& y = Group(chart, series, "-y-axis");
    const XmlElement& x = Group(chart, series, "-x-axis");
    const auto yLines = y.Children("line");
    const auto yLabels = y.Children("text");
    const auto xLines = x.Children("line");
    const auto xLabels = x.Children("text");
    // Ticks and labels are matched by their order, so their counts must agree, and a scale needs
    // two of them. The check also has to come before front and back, which must not be called on
    // an empty list.
    if (yLines.size() < 2 || yLines.size() != yLabels.size() || xLines.size() < 2 ||
        xLines.size() != xLabels.size())
        throw std::runtime_error("a panel's axes lack ticks or labels");
    // One end of each tick line is enough: y1 for the y axis and x1 for the x axis.
    return {Number(yLines.front()->Attribute("y1")), Number(yLabels.front()->text),
            Number(yLines.back()->Attribute("y1")),  Number(yLabels.back()->text),
            Number(xLines.front()->Attribute("x1")), Number(xLabels.front()->text),
            Number(xLines.back()->Attribute("x1")),  Number(xLabels.back()->text)};
}

// What a panel draws of its values: the lines, each a run of points, and the dots.
struct Drawn {
    // A gap in the values ends one line and starts another, so two points in different lines are
    // not joined.
    std::vector<std::vector<Point>> lines;
    std::vector<Point> dots;
};

// Only the "-values" group is read, which keeps the limit lines and the circles around outlying
// runs from being taken for values.
Drawn ReadValues(const Chart& chart, std::size_t series) {
    const XmlElement& values = Group(chart, series, "-values");
    Drawn drawn;
    for (const XmlElement* line : values.Children("polyline"))
        drawn.lines.push_back(Points(line->Attribute("points")));
    for (const XmlElement* dot : values.Children("circle"))
        drawn.dots.push_back({Number(dot->Attribute("cx")), Number(dot->Attribute("cy"))});
    return drawn;
}

// The tolerance is half a pixel in each direction separately, not a distance.
bool Near(Point point, Point expected) {
    return std::abs(point.x - expected.x) <= 0.5 && std::abs(point.y - expected.y) <= 0.5;
}

// A value counts as drawn only where there is a dot or a corner of a line. A line that merely
// passes over the place is not enough, as it would also pass where a value had been skipped.
bool DrawnAt(const Drawn& drawn, const Point& expected) {
    if (std::any_of(drawn.dots.begin(), drawn.dots.end(),
                    [&](Point dot) { return Near(dot, expected); }))
        return true;
    return std::any_of(drawn.lines.begin(), drawn.lines.end(), [&](const auto& line) {
        return std::any_of(line.begin(), line.end(),
                           [&](const Point& p) { return Near(p, expected); });
    });
}

// Whether anything is drawn at x, or a line passes over it.
bool AnythingAtX(const Drawn& drawn, double x) {
    // The counterpart for gaps is stricter: a line counts over its full width, so one that bridges
    // a missing run is noticed though it has no corner there. Each line must have at least one
    // point, since its leftmost and rightmost are dereferenced.
    const auto at = [&](Point p) { return std::abs(p.x - x) <= 0.5; };
    if (std::any_of(drawn.dots.begin(), drawn.dots.end(), at))
        return true;
    return std::any_of(drawn.lines.begin(), drawn.lines.end(), [&](const auto& line) {
        const auto [left, right] = std::minmax_element(line.begin(), line.end(),
                                                       [](Point a, Point b) { return a.x < b.x; });
        return left->x - 0.5 <= x && x <= right->x + 0.5;
    });
}

// The runs of the read-back cases: a value of each series that moves from run to run; every
// seventh run lacks all its values (every fourteenth is never given at all), every eleventh
// lacks the area of peak 3.
bool RunLacks(std::int64_t run, std::size_t series) {
    // C++ gives a negative remainder for a negative run, so the divisor is added and the remainder
    // taken again: for run -4 and 7 that is -4, then 3, and the run lacks its values just as run 3
    // does.
    const auto rest = [&](int by) { return ((run % by) + by) % by; };
    return rest(7) == 3 || (series == 5 && rest(11) == 5);
}

// Each series has its own level, 10 for series 0 and 30 for series 2, with a wave of up to 3 and a
// slow drift. At run 0 the wave and the drift are both zero, so RunValue(0, series) is exactly
// that level, and the limit tests use it as their mean.
double RunValue(std::int64_t run, std::size_t series) {
    return 10.0 * static_cast<double>(series + 1) + 3 * std::sin(static_cast<double>(run) * 0.7) +
           0.01 * static_cast<double>(run);
}

TTrendChart ChartOfRuns(int start, int end) {
    TTrendChart chart(start, end);
    for (std::int64_t run = start; run <= end; ++run) {
        // Gives the chart both kinds of missing run: run 3 is never added, while run 10 is added
        // with NaN in every series. Both must leave the same gap. The runs skipped here have to be
        // among those that RunLacks reports.
        if (((run % 14) + 14) % 14 == 3)
            continue;
        PeakNumbers values{};
        for (std::size_t series = 0; series < kSeriesCount; ++series)
            values[series] = RunLacks(run, series) ? kNaN : RunValue(run, series);
        chart.Add(run, values);
    }
    return chart;
}

// The name becomes part of the test's name, for which GoogleTest allows only letters, digits and
// underscores, and no duplicates.
struct RangeCase {
    const char* name;
    int start;
    int end;
};

class TrendChartReadBackTest : public testing::TestWithParam<RangeCase> {};

// Each run's value is drawn where the panel's axes put it, within half a pixel, and a run that
// lacks it leaves a gap.
TEST_P(TrendChartReadBackTest, PointsReadBackAsTheValuesWithGapsWhereRunsLackThem) {
    const RangeCase& c = GetParam();
    const Chart chart = Draw(ChartOfRuns(c.start, c.end), "batch", Limits{});
    for (std::size_t series = 0; series < kSeriesCount; ++series) {
        SCOPED_TRACE("series " + std::to_string(series));
        const Axes axes = ReadAxes(chart, series);
        const Drawn drawn = ReadValues(chart, series);
        for (std::int64_t run = c.start; run <= c.end; ++run) {
            const double x = axes.X(static_cast<double>(run));
            // In the range 1 to 5, series 5 lacks runs 3 and 5, so run 4 stands alone between two
            // gaps and must still be visible although no line can reach it.
            if (RunLacks(run, series))
                EXPECT_FALSE(AnythingAtX(drawn, x)) << "run " << run;
            else
                EXPECT_TRUE(DrawnAt(drawn, {x, axes.Y(RunValue(run, series))})) << "run " << run;
        }
    }
}

// The widest range gives each run about one pixel. With many more runs, neighbours would come
// within the half pixel of tolerance around a missing run, and the gap check would fail on a
// correct chart.
INSTANTIATE_TEST_SUITE_P(Ranges, TrendChartReadBackTest,
                         testing::Values(RangeCase{"FiveRuns", 1, 5},
                                         RangeCase{"AcrossZero", -20, 40},
                                         RangeCase{"TooCloseForDots", 1000, 1299},
                                         RangeCase{"AsManyAsColumns", 1, TTrendChart::kPlotWidth}),
                         [](const testing::TestParamInfo<RangeCase>& tested) {
                             return std::string(tested.param.name);
                         });

// The panel shows the mean, mean ± 2 SD dashed and mean ± 3 SD solid, where they read back as
// those values, and its range takes them in even far from the values; without limits, none.
TEST(TrendChartTest, LimitLinesReadBackAndTheRangeCoversThem) {
    Limits limits{};
    // Every second series gets limits, so one chart shows panels with and without them. For series
    // 0 the limits reach from 10 - 120 to 10 + 120, while its values stay within about 7 to 13, so
    // only a range widened for the limits can hold them.
    for (std::size_t series = 0; series < kSeriesCount; series += 2)
        limits[series] = {RunValue(0, series), 40.0 * static_cast<double>(series + 1), true};
    const Chart chart = Draw(ChartOfRuns(1, 30), "batch", limits);
    for (std::size_t series = 0; series < kSeriesCount; ++series) {
        SCOPED_TRACE("series " + std::to_string(series));
        // Searched directly rather than through Group, which would throw for the panels that
        // should have no limits.
        const XmlElement* group = chart.root.FindId("series" + std::to_string(series) + "-limits");
        if (!limits[series].known) {
            EXPECT_EQ(group, nullptr);
            continue;
        }
        ASSERT_NE(group, nullptr);
        const Axes axes = ReadAxes(chart, series);
        const XmlElement* frame = Group(chart, series, "").Children("rect").at(0);
        const double top = Number(frame->Attribute("y"));
        const double bottom = top + Number(frame->Attribute("height"));
        std::map<int, bool> dashedAt; // SDs from the mean: whether the line is dashed
        for (const XmlElement* line : group->Children("line")) {
            const double y = Number(line->Attribute("y1"));
            EXPECT_EQ(line->Attribute("y2"), line->Attribute("y1"));
            EXPECT_GE(y, top);
            EXPECT_LE(y, bottom);
            // The line's height is turned back into a value and then into SDs from the mean, which
            // must come out close to a whole number.
            const double sds = (axes.Value(y) - limits[series].mean) / limits[series].sd;
            // Half a pixel expressed in SDs: Y(1) - Y(0) is the pixels per unit of value. At 0.5
            // pixels per unit and an SD of 40, the tolerance is 0.5 / 0.5 / 40 = 0.025.
            EXPECT_NEAR(sds, std::round(sds),
                        0.5 / std::abs(axes.Y(1) - axes.Y(0)) / limits[series].sd);
            dashedAt[static_cast<int>(std::round(sds))] =
                line->attributes.contains("stroke-dasharray");
        }
        // Comparing the whole map finds a missing line as well as one at a multiple that should
        // not be there.
        EXPECT_EQ(dashedAt, (std::map<int, bool>{
                                {-3, false}, {-2, true}, {0, false}, {2, true}, {3, false}}));
    }
}

// A run outside ± 3 SD is circled where its value is drawn and labelled with its index; one
// outside the range is left out.
TEST(TrendChartTest, RunsOutsideTheLimitsAreCircledAndLabelled) {
    Limits limits{};
    limits[2] = {RunValue(0, 2), 0.5, true};
    limits[9] = {RunValue(0, 9), 0.5, true};
    // Runs 8, 23 and 30 are not among those that RunLacks reports, so each has a drawn value to be
    // circled. Run 99 lies past the chart's end at 40; its series still has run 30, so the group
    // must exist with just one circle. The last number of each entry plays no part in what is
    // checked.
    const std::vector<OutsideLimits> outside = {{8, 2, RunValue(8, 2), 4.2},
                                                {23, 2, RunValue(23, 2), -3.4},
                                                {30, 9, RunValue(30, 9), 5.0},
                                                {99, 9, 1e6, 1e6}};
    const Chart chart = Draw(ChartOfRuns(1, 40), "batch", limits, outside);
    for (std::size_t series = 0; series < kSeriesCount; ++series) {
        SCOPED_TRACE("series " + std::to_string(series));
        std::vector<const OutsideLimits*> expected;
        for (const OutsideLimits& run : outside)
            if (run.series == series && run.index <= 40)
                expected.push_back(&run);
        const XmlElement* group = chart.root.FindId("series" + std::to_string(series) + "-outside");
        if (expected.empty()) {
            EXPECT_EQ(group, nullptr);
            continue;
        }
        ASSERT_NE(group, nullptr);
        const Axes axes = ReadAxes(chart, series);
        const auto circles = group->Children("circle");
        const auto labels = group->Children("text");
        // With the counts equal, finding each expected run below also shows that no surplus circle
        // or label was drawn.
        ASSERT_EQ(circles.size(), expected.size());
        ASSERT_EQ(labels.size(), expected.size());
        for (const OutsideLimits* run : expected) {
            const Point at{axes.X(static_cast<double>(run->index)), axes.Y(run->value)};
            EXPECT_TRUE(std::any_of(circles.begin(), circles.end(),
                                    [&](const XmlElement* circle) {
                                        return Near({Number(circle->Attribute("cx")),
                                                     Number(circle->Attribute("cy"))},
                                                    at);
                                    }))
                << "run " << run->index;
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                    [&](const XmlElement* label) {
                                        // The label stands beside its circle, not on it, so its
                                        // place is checked only roughly; the text must be the
                                        // exact run index.
                                        const double x = Number(label->Attribute("x"));
                                        const double y = Number(label->Attribute("y"));
                                        return label->text == std::to_string(run->index) &&
                                               std::abs(y - at.y) < 15 && std::abs(x - at.x) < 30;
                                    }))
                << "run " << run->index;
        }
    }
}

// Two million runs: each panel keeps to a vertical stroke per pixel column from the lowest to
// the highest value of its runs, breaks where whole columns lack values, and the file stays
// small, however many runs are outside the limits.
TEST(TrendChartTest, LongRangeDrawsEachColumnsLowestToHighestInASmallFile) {
    // The gap of 20000 runs is about 4.8 columns of 4167 runs wide, so at least three whole
    // columns are empty wherever the column borders fall.
    constexpr int kRuns = 2000000;
    constexpr int kSpike = 1234567;
    constexpr int kGapFirst = 1000001;
    constexpr int kGapLast = 1020000;
    TTrendChart chart(1, kRuns);
    std::vector<OutsideLimits> outside;
    PeakNumbers values{};
    for (int run = 1; run <= kRuns; ++run) {
        if (run >= kGapFirst && run <= kGapLast)
            continue;
        // All series are set anew for each run, so the 5000 put in below does not carry over to
        // the next one. In series 0 the values repeat from 0 to 999, and a full column holds
        // several whole cycles.
        for (std::size_t series = 0; series < kSeriesCount; ++series)
            values[series] = static_cast<double>(run % 1000) + 1000.0 * static_cast<double>(series);
        // One run in two million: it shows up only if the chart keeps the extremes of a column
        // rather than a sample or a mean.
        if (run == kSpike)
            values[0] = 5000;
        // Every hundredth run outside the gap gives 19800 entries, far more than the panel has
        // columns, which puts the bound on the number of circles to the test.
        if (run % 100 == 0) {
            values[1] = 5000;
            outside.push_back({run, 1, 5000, 6.5});
        }
        chart.Add(run, values);
    }
    Limits limits{};
    limits[1] = {1500, 200, true};
    const Chart drawn = Draw(chart, "long", limits, outside);
    // One point for each run would need at least the three characters of "x,y", or some six
    // million bytes, well above this limit.
    EXPECT_LT(drawn.svg.size(), 2U * 1024 * 1024);

    const Axes axes = ReadAxes(drawn, 0);
    const Drawn shown = ReadValues(drawn, 0);
    EXPECT_FALSE(AnythingAtX(shown, axes.X((kGapFirst + kGapLast) / 2.0)));
    std::map<double, std::pair<double, double>> columns; // x: lowest and highest y
    for (const auto& line : shown.lines)
        for (Point point : line) {
            // try_emplace leaves an existing column as it is and returns it, so new and known
            // columns go through the same two steps. Points belong to one column when their x is
            // exactly equal. As y grows downwards, the smallest y is the highest value.
            auto [place, added] = columns.try_emplace(point.x, point.y, point.y);
            place->second.first = std::min(place->second.first, point.y);
            place->second.second = std::max(place->second.second, point.y);
        }
    // The gap can empty at most four whole columns, so six missing ones leave a little room.
    EXPECT_GE(columns.size(), static_cast<std::size_t>(TTrendChart::kPlotWidth) - 6);
    EXPECT_LE(columns.size(), static_cast<std::size_t>(TTrendChart::kPlotWidth));
    // A column holds about 4167 runs: one wholly inside the gap is not drawn, one beside it
    // lacks some of the values 0 to 999.
    constexpr double kColumnRuns = kRuns / double{TTrendChart::kPlotWidth};
    // The spike's column is the one whose x is nearest to the run's own place, as a column's x
    // need not be that place exactly.
    const double spikeX =
        std::min_element(columns.begin(), columns.end(), [&](const auto& a, const auto& b) {
            return std::abs(a.first - axes.X(kSpike)) < std::abs(b.first - axes.X(kSpike));
        })->first;
    for (const auto& [x, extent] : columns) {
        const double run = axes.Run(x);
        // A column centred more than one column's width inside the gap, from about run 1004168 to
        // 1015833, holds no values and must not be drawn.
        EXPECT_FALSE(run > kGapFirst + kColumnRuns && run < kGapLast - kColumnRuns)
            << "run " << run;
        // Columns within one width of the gap may have lost part of the cycle, so their extremes
        // are not predictable and go unchecked.
        if (run > kGapFirst - kColumnRuns && run < kGapLast + kColumnRuns)
            continue;
        // Comparing doubles for equality is exact here, because spikeX was copied from a key of
        // this same map.
        const double highest = x == spikeX ? 5000 : 999;
        EXPECT_NEAR(extent.first, axes.Y(highest), 0.5) << "run " << run;
        EXPECT_NEAR(extent.second, axes.Y(0), 0.5) << "run " << run;
    }

    const XmlElement& marked = Group(drawn, 1, "-outside");
    EXPECT_LE(marked.Children("circle").size(), 2U * TTrendChart::kPlotWidth);
    EXPECT_GE(marked.Children("text").size(), 1U);
}

// The title is the range and the caller's text, which may hold any character, escaped.
TEST(TrendChartTest, TitleHoldsTheRangeAndTheTextEscaped) {
    // The byte 01 is not allowed in XML 1.0 and FF is never valid in UTF-8, so each is expected
    // back as the replacement character U+FFFD, the bytes EF BF BD. The last two bytes are a valid
    // character and stay.
    const std::string text = "Batch <12> & \"Q\" 'A' \x01 \xFF \xC3\xA9";
    const Chart chart = Draw(ChartOfRuns(1, 3), text, Limits{});
    const std::string expected =
        "Runs 1 to 3 \xE2\x80\x93 Batch <12> & \"Q\" 'A' \xEF\xBF\xBD \xEF\xBF\xBD \xC3\xA9";
    // The parser has undone the escaping, so the expected text is plain, both in the title element
    // and in the heading drawn on the page.
    ASSERT_EQ(chart.root.Children("title").size(), 1U);
    EXPECT_EQ(chart.root.Children("title")[0]->text, expected);
    const XmlElement& page = *chart.root.Children("g").at(0);
    EXPECT_EQ(page.Children("text").at(0)->text, expected);
    // Only the raw text can show that the angle brackets were escaped in the file.
    EXPECT_EQ(chart.svg.find("<12>"), std::string::npos);
}

struct EdgeCase {
    const char* name;
    int start;
    int end;
    double value; // of every series in every run
    SeriesLimits limits;
};

class TrendChartEdgeTest : public testing::TestWithParam<EdgeCase> {};

// Without a spread to scale by, the chart is still well-formed, finite and drawable, and the
// values stand inside their panels.
TEST_P(TrendChartEdgeTest, WellFormedAndFiniteWithValuesInsideThePanels) {
    const EdgeCase& c = GetParam();
    TTrendChart chart(c.start, c.end);
    PeakNumbers values{};
    values.fill(c.value);
    // In the case without runs the end, 4, is before the start, 5, so nothing is added and the
    // chart is drawn empty.
    for (std::int64_t run = c.start; run <= c.end; ++run)
        chart.Add(run, values);
    Limits limits{};
    limits.fill(c.limits);
    const Chart drawn = Draw(chart, "folder", limits);
    for (std::size_t series = 0; series < kSeriesCount; ++series) {
        const XmlElement* frame = Group(drawn, series, "").Children("rect").at(0);
        const double top = Number(frame->Attribute("y"));
        const double bottom = top + Number(frame->Attribute("height"));
        const Drawn shown = ReadValues(drawn, series);
        // The two sides must agree: a panel is empty exactly when its value is not finite or there
        // are no runs. A panel that lost its values fails, and so does one that drew an infinite
        // one.
        EXPECT_EQ(shown.dots.empty() && shown.lines.empty(),
                  !std::isfinite(c.value) || c.end < c.start);
        for (Point dot : shown.dots) {
            // Strictly inside, so a dot on the frame's edge fails. With equal values and an SD of
            // 0, the chart has to widen its range by itself to achieve that.
            EXPECT_GT(dot.y, top);
            EXPECT_LT(dot.y, bottom);
        }
    }
}

// A single run leaves both axes without a spread. The infinite case also passes NaN limits marked
// as known, which must not reach the file, as Draw looks for "nan" and "inf" in it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrendChartEdgeTest,
    testing::Values(
        EdgeCase{"SingleRun", 7, 7, 2.5, {2.5, 0, true}},
        EdgeCase{"ConstantValues", 1, 50, 7.25, {7.25, 0, true}},
        EdgeCase{"ZeroValues", 1, 3, 0, {0, 0, true}}, EdgeCase{"NoValues", 1, 10, kNaN, {}},
        EdgeCase{
            "InfiniteValues", 1, 4, std::numeric_limits<double>::infinity(), {kNaN, kNaN, true}},
        EdgeCase{"NoRuns", 5, 4, 1, {}}),
    [](const testing::TestParamInfo<EdgeCase>& tested) { return std::string(tested.param.name); });

TEST(TrendChartTest, WriteSaysWhenTheStreamFailed) {
    const TTrendChart chart = ChartOfRuns(1, 5);
    // A stream without an open file fails on its first output. Write is called directly because
    // Draw expects it to succeed.
    std::ofstream unopened;
    EXPECT_FALSE(chart.Write(unopened, "batch", Limits{}, {}));
}

} // namespace
