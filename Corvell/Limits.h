#pragma once

#include "PeakSeries.h"
#include "Statistics.h"

#include <cmath>
#include <string>

// The names by which the summary and velmora's messages give series s: its peak (1 to 8) and
// its number, "retention time" or "area".
int PeakOfSeries(std::size_t series);
const char* NumberOfSeries(std::size_t series);
// "peak 3 area".
std::string SeriesName(std::size_t series);

// A series' limits from a range's own figures: its mean and SD, known with two values or more.
SeriesLimits OwnLimits(const SeriesFigures& figures);

// By how many SD value lies from the mean of limits, which are known: signed, ±infinity for a
// value off a mean whose SD is 0. Without overflow for any finite doubles.
double SdsFrom(const SeriesLimits& limits, double value);

// The action limits lie at mean ± 3 SD, the warning limits at mean ± 2 SD.
inline constexpr double kActionSds = 3;
inline constexpr double kWarningSds = 2;
// A run outside the action limits; one beyond a warning limit, on the side of sds.
inline bool OutsideAction(double sds) {
    return sds > kActionSds || sds < -kActionSds;
}
inline bool BeyondWarning(double sds) {
    return sds > kWarningSds || sds < -kWarningSds;
}
// Whether value lies surely within the warning limits of limits, which are known: less than
// 1.5 SD from the mean, told without the division that SdsFrom takes. A value of which this
// is false may lie within them too.
inline bool SurelyWithinWarning(const SeriesLimits& limits, double value) {
    return std::fabs(value - limits.mean) <= 1.5 * limits.sd;
}
// mean + sds × SD, the limit at sds; infinite only where the limit lies beyond every double.
double LimitAt(const SeriesLimits& limits, double sds);
