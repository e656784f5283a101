#include "ChartAxis.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// A round step: mantissa (1, 2 or 5) times 10 to exponent.
struct RoundStep {
    int mantissa = 1;
    int exponent = 0;
};

// The smallest round step of at least raw (positive, finite).
RoundStep RoundStepOver(double raw) {
    int exponent = static_cast<int>(std::floor(std::log10(raw)));
    const double power = std::pow(10.0, exponent);
    for (int mantissa : {1, 2, 5})
        if (mantissa * power >= raw * (1 - 1e-12))
            return {mantissa, exponent};
    return {1, exponent + 1};
}

// count times the step, rounded once: the decimal's nearest double.
double Multiple(double count, RoundStep step) {
    const double scaled = count * step.mantissa;
    return step.exponent >= 0 ? scaled * std::pow(10.0, step.exponent)
                              : scaled / std::pow(10.0, -step.exponent);
}

double StepValue(RoundStep step) {
    return Multiple(1, step);
}

// value / stepValue, taken as the whole number it lies within rounding of, so that a value on a
// tick counts as that tick whatever precision the floating-point unit computes in (x87's on
// 32-bit Windows gives 122.99999999999999 for 1.23 / 0.01).
double StepsIn(double value, double stepValue) {
    const double steps = value / stepValue;
    const double nearest = std::round(steps);
    return std::abs(steps - nearest) <= 1e-9 * std::max(1.0, std::abs(steps)) ? nearest : steps;
}

// A span this small next to the values' size is taken for none: its ticks would need more
// digits than a double holds.
constexpr double kSmallestRelativeSpan = 1e-9;
// Nor an axis narrower than this: the powers of ten of its steps would leave the doubles'
// normal range, and a step of 0 gives no ticks.
constexpr double kSmallestSpan = 1e-280;

} // namespace

ValueAxis RoundValueAxis(double low, double high, int targetTicks) {
    const double size = std::max(std::abs(low), std::abs(high));
    if (high - low <= size * kSmallestRelativeSpan) {
        const double middle = low / 2 + high / 2;
        const double half = middle == 0 ? 1 : std::abs(middle) * 0.01;
        // Within the doubles, however near the largest the values are.
        low = std::max(middle - half, -std::numeric_limits<double>::max());
        high = std::min(middle + half, std::numeric_limits<double>::max());
    }
    if (high - low < kSmallestSpan) {
        const double middle = low / 2 + high / 2;
        low = middle - kSmallestSpan / 2;
        high = middle + kSmallestSpan / 2;
    }
    // Halves first, so that a span near the largest double does not overflow.
    const RoundStep step = RoundStepOver((high / 2 - low / 2) / (targetTicks / 2.0));
    const double stepValue = StepValue(step);
    const double first = std::floor(StepsIn(low, stepValue));
    const double last = std::ceil(StepsIn(high, stepValue));
    ValueAxis axis;
    axis.low = Multiple(first, step);
    axis.high = Multiple(last, step);
    axis.stepExponent = step.exponent;
    for (double count = first; count <= last; ++count)
        axis.ticks.push_back(Multiple(count, step));
    // Beyond the largest double the end is that double itself, not round.
    const double largest = std::numeric_limits<double>::max();
    axis.ticks.front() = std::max(axis.ticks.front(), -largest);
    axis.ticks.back() = std::min(axis.ticks.back(), largest);
    axis.low = axis.ticks.front();
    axis.high = axis.ticks.back();
    return axis;
}

std::string TickLabel(double value, const ValueAxis& axis) {
    if (value == 0)
        value = 0; // no "-0"
    const double largest = std::max(std::abs(axis.low), std::abs(axis.high));
    std::array<char, 64> text{};
    std::to_chars_result written{};
    if (std::abs(value) == std::numeric_limits<double>::max()) // an end that is not round
        written = std::to_chars(text.data(), text.data() + text.size(), value);
    else if (largest < 1e9 && axis.stepExponent >= -6) {
        written = std::to_chars(text.data(), text.data() + text.size(), value,
                                std::chars_format::fixed, std::max(0, -axis.stepExponent));
    } else {
        const int largestExponent = static_cast<int>(std::floor(std::log10(largest)));
        written = std::to_chars(text.data(), text.data() + text.size(), value,
                                std::chars_format::scientific,
                                std::clamp(largestExponent - axis.stepExponent, 0, 17));
    }
    return {text.data(), written.ptr};
}

std::vector<std::int64_t> RoundIndexTicks(std::int64_t first, std::int64_t last, int targetTicks) {
    const double raw = std::max(1.0, static_cast<double>(last - first) / targetTicks);
    const RoundStep round = RoundStepOver(raw);
    const auto step = static_cast<std::int64_t>(StepValue(round));
    std::vector<std::int64_t> ticks;
    // The first multiple of step at or after first (the division rounds towards zero).
    std::int64_t tick = first / step * step;
    if (tick < first)
        tick += step;
    for (; tick <= last; tick += step)
        ticks.push_back(tick);
    return ticks;
}
