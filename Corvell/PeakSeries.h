#pragma once

#include "PeakReader.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The sixteen series of figures across the runs of a range: for each of the eight peaks its
// retention time (the second number of its peak line) and its area (the third). Series s is
// peak s / 2 + 1; even series are retention times, odd ones areas, in the report's column order.
inline constexpr std::size_t kSeriesCount = 2 * kPeakLines;

// The sixteen numbers of one run file are a PeakNumbers, in series order: exactly as its text
// gives them, NaN where it has none.
static_assert(std::tuple_size_v<PeakNumbers> == kSeriesCount);

// The limits a series is judged against: a centre line and a standard deviation, from the
// range's own figures or from a reference sequence; known is false when there are none (fewer
// than two values, or the reference lacks the series).
struct SeriesLimits {
    double mean = 0;
    double sd = 0;
    bool known = false;
};

// A run whose value of a series lies outside mean ± 3 SD of its limits.
struct OutsideLimits {
    std::int64_t index = 0; // the run's index
    std::size_t series = 0;
    double value = 0;
    double sds = 0; // (value - mean) / sd: by how many SD, signed
};
