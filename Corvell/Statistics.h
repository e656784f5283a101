#pragma once

#include <cstdint>
#include <optional>

// What one series' values over the runs of a range come to. Runs without the value count only
// as missing.
struct SeriesFigures {
    std::int64_t n = 0;       // the runs that have the value
    std::int64_t missing = 0; // the runs that lack it
    double mean = 0;          // meaningful when n > 0
    std::optional<double> sd; // the sample standard deviation: with n >= 2
    // SD / |mean| × 100: with n >= 2 and a mean other than 0.
    std::optional<double> rsd;
    double min = 0;
    double max = 0;
    std::int64_t minRun = 0; // the first run that has the minimum
    std::int64_t maxRun = 0; // the first run that has the maximum
};

// The figures of one series, gathered a run at a time in a single pass (Welford's method). The
// values are held scaled by a power of two that no value exceeds, so that neither the spread
// of values near the largest doubles nor its square overflows, and the scaling itself loses
// nothing; and as their differences from the first value, which are exact for values close
// together, so that a tiny spread around a large mean keeps its digits. Right for any finite
// doubles up to the rounding of the arithmetic; the SD is infinite only when it lies beyond
// the largest double itself.
class TSeriesStatistics {
  public:
    // Adds the value of run (NaN: the run lacks it). Runs come in index order.
    void Add(std::int64_t run, double value);
    SeriesFigures Figures() const;

  private:
    void ScaleTo(int newExponent);

    std::int64_t n = 0;
    std::int64_t missing = 0;
    int exponent = 0;   // every |value| is below 2^exponent
    double bound = 1;   // 2^exponent
    double unit = 1;    // 2^-exponent, or 0 where that is not a normal double
    double shift = 0;   // the first value, in units of 2^exponent
    double mean = 0;    // of the values less shift, in units of 2^exponent
    double squares = 0; // the sum of squared deviations, in units of 2^(2 × exponent)
    double min = 0;
    double max = 0;
    std::int64_t minRun = 0;
    std::int64_t maxRun = 0;
};
