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

    // A sheet added after the runs' sheets (WorkbookSummary.h, WorkbookTrends.h), by its place
    // among them.
    using Sheet = std::size_t;
    // A line of a chart: its name and the ranges of its x and y values, as a formula names
    // them ("=Runs!$A$2:$A$9"); the values, marked, or a centre or limit line through them.
    struct ChartLine {
        enum class Kind { Values, Centre, Limit };
        std::string name;
        std::string x;
        std::string y;
        Kind kind = Kind::Values;
    };
    // A chart of lines over the runs first to last, an empty cell a gap in its line, its value
    // axis from low to high ticked each step (its own choice when they are equal).
    struct Chart {
        std::string title;
        std::string yName;
        double first = 0;
        double last = 0;
        double low = 0;
        double high = 0;
        double step = 0;
        std::vector<ChartLine> lines;
    };

    // Starts the workbook to be made at path, an ASCII name, its temporary files in
    // temporaryFolder ("" for the current folder); runsPerSheet runs to each runs' sheet.
    TWorkbook(const std::string& path, const std::string& temporaryFolder,
              std::int64_t runsPerSheet = kRunsPerSheet);
    ~TWorkbook();
    TWorkbook(const TWorkbook&) = delete;
    TWorkbook& operator=(const TWorkbook&) = delete;

    // Whether the workbook could be started; when not, Error() says why.
    bool Ready() const;
    // Adds the row of the run of index, its numbers in series order, problem "" when none.
    bool AddRun(std::int64_t index, const PeakNumbers& numbers, const std::string& problem);
    // Adds a sheet called name after the sheets so far. Its cells go in row by row, each row
    // after the one before; a bold cell is a header. Column numbers count from 0, rows too.
    bool AddSheet(const std::string& name, Sheet& sheet);
    bool SetWidth(Sheet sheet, int firstColumn, int lastColumn, double width);
    bool WriteText(Sheet sheet, std::int64_t row, int column, const std::string& text,
                   bool bold = false);
    // A NaN leaves the cell empty.
    bool WriteNumber(Sheet sheet, std::int64_t row, int column, double number);
    void FreezeRows(Sheet sheet, int rows);
    void Hide(Sheet sheet);
    // Prints sheet across the page, as wide as one page.
    void PrintOnePageWide(Sheet sheet);
    // Puts chart on sheet, its top left corner at the cell of row and column.
    bool InsertChart(Sheet sheet, std::int64_t row, int column, const Chart& chart);
    // The name of the runs' sheet number sheet, from 0: "Runs", "Runs (2)".
    static std::string RunsSheetName(std::size_t sheet);
    std::int64_t RowsPerSheet() const { return rowsPerSheet; }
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
    bool SheetWritten(Sheet sheet);

    std::unique_ptr<WorkbookParts> parts;
    std::int64_t rowsPerSheet;
    std::int64_t runs = 0;
    std::string error;
};
