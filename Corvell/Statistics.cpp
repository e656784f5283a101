#include "Statistics.h"

#include <cmath>

void TSeriesStatistics::ScaleTo(int newExponent) {
    bound = std::ldexp(1.0, newExponent); // infinite at the top of the range, as it should be
    const bool normalUnit = newExponent > -1000 && newExponent < 1000;
    unit = normalUnit ? std::ldexp(1.0, -newExponent) : 0;
    shift = std::ldexp(shift, exponent - newExponent);
    mean = std::ldexp(mean, exponent - newExponent);
    squares = std::ldexp(squares, 2 * (exponent - newExponent));
    exponent = newExponent;
}

void TSeriesStatistics::Add(std::int64_t run, double value) {
    if (std::isnan(value)) {
        ++missing;
        return;
    }
    if (n == 0 || !(std::fabs(value) < bound)) {
        int valueExponent = 0;
        std::frexp(value, &valueExponent);
        if (n == 0 || valueExponent > exponent)
            ScaleTo(valueExponent);
    }
    if (n == 0 || value < min) {
        min = value;
        minRun = run;
    }
    if (n == 0 || value > max) {
        max = value;
        maxRun = run;
    }
    ++n;
    // A product with a power of two is exactly what ldexp gives, at a fraction of its cost.
    const double scaled = unit != 0 ? value * unit : std::ldexp(value, -exponent);
    if (n == 1)
        shift = scaled;
    const double delta = (scaled - shift) - mean;
    mean += delta / static_cast<double>(n);
    squares += delta * ((scaled - shift) - mean);
}

SeriesFigures TSeriesStatistics::Figures() const {
    SeriesFigures figures;
    figures.n = n;
    figures.missing = missing;
    figures.min = min;
    figures.max = max;
    figures.minRun = minRun;
    figures.maxRun = maxRun;
    figures.mean = std::ldexp(shift + mean, exponent);
    if (n < 2)
        return figures;
    const double scaledSd = std::sqrt(squares / static_cast<double>(n - 1));
    figures.sd = std::ldexp(scaledSd, exponent);
    // In scaled units, so that an SD beyond the largest double still gives its ratio.
    if (shift + mean != 0)
        figures.rsd = scaledSd / std::fabs(shift + mean) * 100;
    return figures;
}
