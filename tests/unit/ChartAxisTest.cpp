/*
 * Tests the tick arithmetic of charts: round axes for values, the labels of their ticks, and round
 * ticks for whole-number indexes. Value axes are checked over many ranges by properties that must
 * hold, such as covering the values and labels that parse back to their ticks, since exact ticks
 * would be tedious to list at the extremes of double. Labels and index ticks of plain ranges are
 * compared with exact results.
 */
#include "Corvell/ChartAxis.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

struct AxisCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores, as GoogleTest requires.
    const char* name;
    double low;
    double high;
};

class ValueAxisTest : public testing::TestWithParam<AxisCase> {};

// The axis covers the values with round ticks, and each label reads back as its tick.
TEST_P(ValueAxisTest, RoundTicksCoverTheValuesAndTheirLabelsReadBack) {
    const AxisCase& c = GetParam();
    const ValueAxis axis = RoundValueAxis(c.low, c.high, 4);
    // ASSERT and not EXPECT, because ticks[0] and ticks[1] are read below.
    ASSERT_GE(axis.ticks.size(), 3U);
    ASSERT_LE(axis.ticks.size(), 12U);
    EXPECT_LE(axis.low, c.low);
    EXPECT_GE(axis.high, c.high);
    EXPECT_LT(axis.low, axis.high);
    EXPECT_EQ(axis.ticks.front(), axis.low);
    EXPECT_EQ(axis.ticks.back(), axis.high);
    const double step = axis.ticks[1] - axis.ticks[0];
    // The step must be 1, 2 or 5 times a power of ten. For 1.23 to 1.27 the step is 0.01, so
    // stepExponent has to be -2 to give a mantissa of 1. The tolerance allows for rounding in the
    // subtraction.
    const double mantissa = step / std::pow(10.0, axis.stepExponent);
    EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
                std::abs(mantissa - 5) < 1e-9)
        << "step " << step;
    std::set<std::string> labels;
    for (double tick : axis.ticks) {
        const std::string label = TickLabel(tick, axis);
        double read = 0;
        const auto [end, error] = std::from_chars(label.data(), label.data() + label.size(), read);
        EXPECT_EQ(error, std::errc()) << label;
        // The whole label must be a number, as from_chars would otherwise stop quietly at a stray
        // character.
        EXPECT_EQ(end, label.data() + label.size()) << label;
        // The tolerance follows the step, so a label cut to too few digits fails however small the
        // range.
        EXPECT_NEAR(read, tick, step * 1e-9) << label;
        EXPECT_LE(label.size(), 12U) << label;
        // Needs its own check, because "-0" reads back as equal to zero.
        EXPECT_NE(label, "-0");
        labels.insert(label);
    }
    // Equal labels collapse in the set, so a smaller count means that two ticks look the same.
    EXPECT_EQ(labels.size(), axis.ticks.size());
}

// Besides ordinary ranges, these include single values, where the axis must still get a width of
// its own, and ranges at both ends of what a double can hold.
INSTANTIATE_TEST_SUITE_P(
    Ranges, ValueAxisTest,
    testing::Values(AxisCase{"Small", 0.5, 9.7}, AxisCase{"Narrow", 1.23, 1.27},
                    AxisCase{"Negative", -3.3, -1.1}, AxisCase{"AcrossZero", -0.02, 0.07},
                    AxisCase{"Millions", 0, 2e6}, AxisCase{"Billions", 1e9, 5e9},
                    AxisCase{"Tiny", 1e-8, 5e-8}, AxisCase{"OneValue", 5, 5},
                    AxisCase{"Zero", 0, 0}, AxisCase{"LastDigitsApart", 100, 100.0000000001},
                    AxisCase{"Huge", -1e308, 1e308},
                    AxisCase{"SmallestNormal", 2.2250738585072014e-308, 2.2250738585072014e-308},
                    AxisCase{"Subnormal", 4.9e-324, 1e-320},
                    AxisCase{"OneSubnormal", 4.9e-324, 4.9e-324},
                    AxisCase{"TinyAcrossZero", -2.2250738585072014e-308, 2.2250738585072014e-308}),
    [](const testing::TestParamInfo<AxisCase>& tested) { return std::string(tested.param.name); });

// Values at the largest double: finite ends that cover them, the outer one that double itself,
// each label read back as its tick.
TEST(ValueAxis, EndsAtTheLargestDouble) {
    // Nothing finite lies beyond this value, so the axis can only widen towards zero.
    const double largest = std::numeric_limits<double>::max();
    for (const double value : {largest, -largest}) {
        const ValueAxis axis = RoundValueAxis(value, value, 4);
        ASSERT_GE(axis.ticks.size(), 2U);
        ASSERT_LE(axis.ticks.size(), 12U);
        // The outer end is high for the positive value and low for the negative one.
        EXPECT_EQ(value > 0 ? axis.high : axis.low, value);
        EXPECT_LE(axis.low, value);
        EXPECT_GE(axis.high, value);
        for (double tick : axis.ticks) {
            const std::string label = TickLabel(tick, axis);
            double read = 0;
            const auto [end, error] =
                std::from_chars(label.data(), label.data() + label.size(), read);
            EXPECT_EQ(error, std::errc()) << label;
            // Relative to the tick here, not to the step as in the test above.
            EXPECT_NEAR(read, tick, std::abs(tick) * 1e-3) << label;
        }
    }
}

TEST(TickLabelTest, WritesAsManyDecimalsAsTheStepNeeds) {
    const ValueAxis narrow = RoundValueAxis(1.23, 1.27, 4);
    std::vector<std::string> labels;
    for (double tick : narrow.ticks)
        labels.push_back(TickLabel(tick, narrow));
    // A step of 0.01 needs two decimals.
    EXPECT_EQ(labels, (std::vector<std::string>{"1.23", "1.24", "1.25", "1.26", "1.27"}));
    const ValueAxis large = RoundValueAxis(1e9, 5e9, 4);
    // Large round values turn to exponent form, while 500000 below is still written out.
    EXPECT_EQ(TickLabel(large.ticks.front(), large), "1e+09");
    const ValueAxis millions = RoundValueAxis(0, 2e6, 4);
    EXPECT_EQ(TickLabel(millions.ticks[1], millions), "500000");
}

struct IndexCase {
    std::int64_t first;
    std::int64_t last;
    std::vector<std::int64_t> ticks;
};

TEST(RoundIndexTicksTest, RoundStepsOfAtLeastOneWithinTheRange) {
    // Both ends are inclusive, but a tick only where a multiple of the step falls: 1 to 500 starts
    // at 100. Steps stay at one or more, so 5 to 5 gives a single tick. The 6 passed below is no
    // limit on the ticks, as -20 to 40 gives seven.
    const std::vector<IndexCase> cases = {
        {1, 5, {1, 2, 3, 4, 5}},
        {5, 5, {5}},
        {-20, 40, {-20, -10, 0, 10, 20, 30, 40}},
        {-7, -1, {-7, -6, -5, -4, -3, -2, -1}},
        {1, 500, {100, 200, 300, 400, 500}},
        {1, 2000000, {500000, 1000000, 1500000, 2000000}},
    };
    for (const IndexCase& c : cases)
        EXPECT_EQ(RoundIndexTicks(c.first, c.last, 6), c.ticks) << c.first << " to " << c.last;
}

} // namespace
