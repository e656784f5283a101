#pragma once

#include <string>

class TSummary;
class TWorkbook;

// Adds the sheet "Summary" to book: the figures of summary, settled, as its text gives them,
// each number a numeric cell and each list under a header row that names its columns: a row
// per series, the runs they are of (covered: "runs 1 to 40 of 1 to 90"), where the limits come
// from (limitsSource, "" for the range's own), the runs outside the action limits and the
// consecutive runs beyond a warning limit on the same side.
// A list longer than the sheet's rows ends in a row that says how many more there are. ""
// when it is added, else why not.
std::string AddSummarySheet(TWorkbook& book, TSummary& summary, const std::string& covered,
                            const std::string& limitsSource);
