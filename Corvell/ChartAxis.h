#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Round ticks for a chart's axes: steps of 1, 2 or 5 times a power of ten.

// A value axis from low to high, both multiples of the tick step, with its ticks.
struct ValueAxis {
    double low = 0;
    double high = 1;
    std::vector<double> ticks;
    int stepExponent = 0; // the step is 1, 2 or 5 times 10 to this power
};

// The axis that covers low to high (finite, low <= high) with about targetTicks steps. An empty
// span (one value, or values the same but for their last digits) is widened around it.
ValueAxis RoundValueAxis(double low, double high, int targetTicks);

// A tick's label: as many decimals as the step needs, in scientific notation for very large or
// very small numbers; the same text in any locale.
std::string TickLabel(double value, const ValueAxis& axis);

// The ticks of a run-index axis from first to last (first <= last): multiples of a round step of
// at least 1, about targetTicks of them, none outside the range.
std::vector<std::int64_t> RoundIndexTicks(std::int64_t first, std::int64_t last, int targetTicks);
