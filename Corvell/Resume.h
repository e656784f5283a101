#pragma once

#include "Files/OutputFile.h"
#include "ReportFormat.h"

#include <cstdint>
#include <functional>
#include <string>

// What an existing report holds that a resumed job keeps: its head and its whole rows, or why
// it cannot be kept.
struct KeptReport {
    std::int64_t rows = 0;   // the runs from the range's start that it holds whole
    std::uint64_t bytes = 0; // the bytes of its head and those rows: the whole file
    std::string refusal;     // "" when it may be kept; else why not, after the file's name
};

// Reads report, a regular file open for the report of format for startIndex to endIndex, to
// tell what a resumed job keeps of it: nothing when it is empty; else it must begin with the
// head of that format and range, and hold rows of runs from startIndex on, in order, each whole,
// and end on a row's line end. Memory stays the same whatever its length.
KeptReport ReadKeptReport(TOutputFile& report, ReportFormat format, int startIndex, int endIndex);

// The format as messages name it: "fixed-width", "CSV", "TSV", "long CSV".
std::string FormatName(ReportFormat format);

// Reads the run files of the rows a resumed report keeps, the rows runs from startIndex on, and
// hands on the numbers of each, in index order, as the report's rows had them.
void ReadKeptRuns(int startIndex, std::int64_t rows,
                  const std::function<void(std::int64_t index, const PeakNumbers& values)>& run);
