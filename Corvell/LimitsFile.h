#pragma once

#include "PeakSeries.h"
#include "Text/Problem.h"

#include <array>
#include <string>

// Fixed limits for judging a range: each series' mean and SD as an earlier summary (one of
// ours, in any of its forms) gives them. A series whose row is absent, or whose row has no SD
// (fewer than two values), has no limits: its limits stay unknown.
using RangeLimits = std::array<SeriesLimits, kSeriesCount>;

// Reads the limits of the summary at path (UTF-8) into limits; false, with problem naming the
// file (and line), when it cannot be read or is not a summary of ours as it stands.
bool ReadLimitsFile(const std::string& path, RangeLimits& limits, Problem& problem);
