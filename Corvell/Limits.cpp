/*
 * Names a series by its peak and number, and converts between values and distances in SDs from a
 * mean, rescaling by half where doubles overflow.
 */
#include "Limits.h"

#include <cmath>
#include <limits>

// Each peak has two series in a row, counted from 0: series 4 and 5 both give peak 3.
int PeakOfSeries(std::size_t series) {
    return static_cast<int>(series / 2 + 1);
}

const char* NumberOfSeries(std::size_t series) {
    return series % 2 == 0 ? "retention time" : "area";
}

std::string SeriesName(std::size_t series) {
    return "peak " + std::to_string(PeakOfSeries(series)) + " " + NumberOfSeries(series);
}

SeriesLimits OwnLimits(const SeriesFigures& figures) {
    if (!figures.sd)
        return {};
    return {figures.mean, *figures.sd, true};
}

double SdsFrom(const SeriesLimits& limits, double value) {
    double off = value - limits.mean;
    double sd = limits.sd;
    if (std::isinf(off)) { // a spread beyond the largest double: halved, which is exact there
        off = value / 2 - limits.mean / 2;
        sd /= 2;
    }
    // Handled before the division, since 0 / 0 would give NaN for a value at the mean.
    if (sd == 0)
        return off == 0 ? 0 : std::copysign(std::numeric_limits<double>::infinity(), off);
    return off / sd;
}

double LimitAt(const SeriesLimits& limits, double sds) {
    const double limit = limits.mean + sds * limits.sd;
    if (!std::isinf(limit))
        return limit;
    // With mean -1e308, SD 1e308 and sds 2, the product overflows above, but the halves give
    // 1e308.
    return 2 * (limits.mean / 2 + sds * (limits.sd / 2)); // infinite only if it truly is
}
