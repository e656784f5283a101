#pragma once

#include "PeakSeries.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct WorkbookParts;

// A workbook of a range's runs, written in one pass with little memory: the sheet "Runs" holds
// a frozen header row and a row per run (its index, its sixteen numbers as numeric cells, empty
// where there is none, and its problem); past the rows a sheet holds, the runs go on in
// "Runs (2)" and so on. Each number is written in a text that reads back as the very same
// double, by the library's own dtoa, whatever the C library's locale. The file is made only by
// Close, the library's own temporary files in temporaryFolder meanwhile. Every call of the library
// is checked: a refused cell, a temporary file that a write failed on or a failed close makes the
// call that met it return false, with Error() saying why, and the workbook is then no use.
class TWorkbook {
  public:
    // The runs a sheet holds below its header row.
    static constexpr std::int64_t kRunsPerSheet = 1048575;
    // The name a workbook of ours is known by, among its defined names.
    static constexpr const char* kMarkName = "VelmoraPeakReport";

    // A row of per-series figures of a figures sheet (a summary): its label, then a figure per
    // column, NaN where there is none.
    struct FiguresRow {
        std::string label;
        std::vector<double> figures;
    };

    // Starts the workbook to be made at path, an ASCII name, its temporary files in
    // temporaryFolder ("" for the current folder).
    TWorkbook(const std::string& path, const std::string& temporaryFolder);
    ~TWorkbook();
    TWorkbook(const TWorkbook&) = delete;
    TWorkbook& operator=(const TWorkbook&) = delete;

    // Whether the workbook could be started; when not, Error() says why.
    bool Ready() const;
    // Adds the row of the run of index, its numbers in series order, problem "" when none.
    bool AddRun(std::int64_t index, const PeakNumbers& numbers, const std::string& problem);
    // Adds a sheet called name after the runs' sheets: a header row of columns, then rows.
    bool AddFiguresSheet(const std::string& name, const std::vector<std::string>& columns,
                         const std::vector<FiguresRow>& rows);
    // Adds the sheet "Trends": a line chart of each series over the runs added so far.
    bool AddTrendCharts();
    // Writes the workbook to its path and closes it: true when all of it went.
    bool Close();
    // Why the last call that failed failed.
    const std::string& Error() const { return error; }
    // The runs added so far.
    std::int64_t Runs() const { return runs; }

  private:
    bool AddRunsSheet();
    bool Check(int result, const char* what);
    bool TemporaryWritten();
    bool RoomToClose();

    std::unique_ptr<WorkbookParts> parts;
    std::int64_t runs = 0;
    std::string error;
};
