/*
 * Writes a workbook of runs through libxlsxwriter in a single pass, row by row, so that finished
 * rows lie in temporary files rather than in memory. The constructor starts the book and its first
 * runs' sheet, AddRun fills that sheet and opens the next when it is full, and the calls that take
 * a Sheet fill the sheets added beside them. A failure is kept in the shared error text, after
 * which Ready is false and AddRun, AddSheet and Close refuse to go on. Close comes last: it
 * flushes, checks the disk space, lets the library write the file and reads that file back.
 */
#include "Workbook.h"

#include "Files/ErrorText.h"
#include "Files/FullPath.h"
#include "WorkbookReadBack.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>

// What the library holds of a workbook under way.
struct WorkbookParts {
    // Null when the start failed and again after Close, which is how the destructor knows whether
    // there is still a book to free.
    lxw_workbook* book = nullptr;
    // In the order of their numbers: the last is the one AddRun writes to, and Close works out the
    // rows of each from its place here.
    std::vector<lxw_worksheet*> runSheets;
    std::vector<lxw_worksheet*> otherSheets; // the sheets of TWorkbook::Sheet
    lxw_format* header = nullptr;
    std::string temporaryFolder; // kept while the workbook lives: the library holds its text
    // Kept for Close, which reads the finished file back from it.
    std::string path;
};

namespace {

// The header row of the runs' sheets: the run, its sixteen numbers, its problem.
const std::array<std::string, kSeriesCount + 2>& RunsColumns() {
    // Built once, at the first call, and shared by every runs' sheet.
    static const std::array<std::string, kSeriesCount + 2> columns = [] {
        std::array<std::string, kSeriesCount + 2> named;
        named[0] = "Run";
        // Even series are retention times and odd ones areas, two to a peak: series 0 gives column
        // 1, "Peak 1 retention time", and series 3 gives column 4, "Peak 2 area".
        for (std::size_t series = 0; series < kSeriesCount; ++series)
            named[series + 1] = "Peak " + std::to_string(series / 2 + 1) +
                                (series % 2 == 0 ? " retention time" : " area");
        named.back() = "Problem";
        return named;
    }();
    return columns;
}

// Column 0 holds the run and columns 1 to kSeriesCount its numbers, so the problem comes right
// after them.
constexpr lxw_col_t kProblemColumn = kSeriesCount + 1;
// Excel's most characters in a cell; a longer problem is cut at a whole character.
constexpr std::size_t kCellTextMost = 32767;

// Counts bytes, not characters; UTF-8 text has at least as many bytes as characters, so the result
// stays within the limit.
std::string CellText(std::string_view text) {
    if (text.size() <= kCellTextMost)
        return std::string(text);
    // text[end] is the first byte dropped. While it is a continuation byte (10xxxxxx) the cut
    // would split a character, so it moves back to that character's lead byte: with a three-byte
    // character at 32765 to 32767, end goes from 32767 to 32765.
    std::size_t end = kCellTextMost;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

} // namespace

TWorkbook::TWorkbook(const std::string& path, const std::string& temporaryFolder,
                     std::int64_t runsPerSheet)
    : parts(std::make_unique<WorkbookParts>()), rowsPerSheet(runsPerSheet) {
    parts->temporaryFolder = temporaryFolder;
    parts->path = path;
    lxw_workbook_options options{};
    // Each row goes to the temporary file once a later one is begun, so cells must be written in
    // row order and a row left behind cannot be changed.
    options.constant_memory = LXW_TRUE;
    // Points into parts, not at the parameter, because the text must outlive this constructor.
    options.tmpdir = temporaryFolder.empty() ? nullptr : parts->temporaryFolder.data();
    // Cleared before the library is called, so that a reason found afterwards belongs to this call
    // and not to an earlier one.
    ClearSystemError();
    parts->book = workbook_new_opt(path.c_str(), &options);
    if (!parts->book) {
        error = "the workbook cannot be started: " + ReasonText(LastSystemError());
        return;
    }
    parts->header = workbook_add_format(parts->book);
    if (!parts->header) {
        error = "the workbook cannot be started: " + ReasonText(LastSystemError());
        return;
    }
    format_set_bold(parts->header);
    lxw_doc_properties properties{};
    properties.title = const_cast<char*>("Peak report");
    // The name refers to the sheet "Runs", so it is defined only once that sheet is there.
    // BeginsAsWorkbookOfOurs looks for both in a file to recognise it.
    if (Check(workbook_set_properties(parts->book, &properties), "its properties") &&
        AddRunsSheet())
        Check(workbook_define_name(parts->book, kMarkName, "=Runs!$A$1"), "its name");
}

// Frees a book that Close did not get to hand to the library; none is left after a close, even a
// failed one.
TWorkbook::~TWorkbook() {
    if (parts->book)
        lxw_workbook_free(parts->book);
}

// Nothing resets error, so one failure keeps this false for the rest of the object's life.
bool TWorkbook::Ready() const {
    return parts->book && error.empty();
}

// Notes what the library's result says when it is a failure, with the system's reason when
// it left one.
bool TWorkbook::Check(int result, const char* what) {
    // A success leaves error as it was, so an earlier failure is not wiped out by a later call
    // that works.
    if (result == LXW_NO_ERROR)
        return true;
    error = std::string(what) + ": " + lxw_strerror(static_cast<lxw_error>(result));
    if (const SystemError reason = LastSystemError(); reason.error != 0 || reason.windowsError != 0)
        error += " (" + ReasonText(reason) + ")";
    return false;
}

// Whether the temporary file of the sheet being written has taken every write so far: the
// library does not check them.
bool TWorkbook::TemporaryWritten() {
    // The stream's error flag stays set, so a write that failed in an earlier row shows here too.
    // Output is buffered, though, and a failure may appear only some rows later or at the flush in
    // Close.
    lxw_worksheet* const sheet = parts->runSheets.back();
    if (sheet->file && std::ferror(sheet->file) == 0)
        return true;
    error = "a temporary file could not be written: " + ReasonText(LastSystemError());
    return false;
}

bool TWorkbook::AddRunsSheet() {
    // The count before the new sheet is added is its number from 0: the first is "Runs", the next
    // "Runs (2)".
    const std::string name = RunsSheetName(parts->runSheets.size());
    ClearSystemError();
    lxw_worksheet* const sheet = workbook_add_worksheet(parts->book, name.c_str());
    if (!sheet) {
        error = "the sheet \"" + name + "\" cannot be added: " + ReasonText(LastSystemError());
        return false;
    }
    parts->runSheets.push_back(sheet);
    const auto& columns = RunsColumns();
    // The chain stops at the first refusal, and so does the loop below, so error tells of the call
    // that failed first.
    bool added =
        Check(worksheet_set_column(sheet, 0, 0, 10, nullptr), "a column") &&
        Check(worksheet_set_column(sheet, 1, kSeriesCount, 22, nullptr), "a column") &&
        Check(worksheet_set_column(sheet, kProblemColumn, kProblemColumn, 80, nullptr), "a column");
    for (lxw_col_t column = 0; added && column < columns.size(); ++column)
        added =
            Check(worksheet_write_string(sheet, 0, column, columns[column].c_str(), parts->header),
                  "the header row");
    if (added)
        worksheet_freeze_panes(sheet, 1, 0);
    return added;
}

bool TWorkbook::AddRun(std::int64_t index, const PeakNumbers& numbers, const std::string& problem) {
    if (!Ready())
        return false;
    // A new sheet is opened only by the run that needs it, so a count that exactly fills a sheet
    // leaves no empty one behind. The first sheet is already there from the constructor, hence the
    // test for runs above 0.
    if (runs > 0 && runs % rowsPerSheet == 0 && !AddRunsSheet())
        return false;
    lxw_worksheet* const sheet = parts->runSheets.back();
    // Row 0 is the header. With 1048575 runs to a sheet, run number 1048574 (from 0) goes to row
    // 1048575, and the next to row 1 of "Runs (2)".
    const auto row = static_cast<lxw_row_t>(runs % rowsPerSheet + 1);
    ClearSystemError();
    if (!Check(worksheet_write_number(sheet, row, 0, static_cast<double>(index), nullptr),
               "a run's row"))
        return false;
    // A NaN is skipped but its column is not reused, so each later number stays under its own
    // heading.
    for (std::size_t series = 0; series < numbers.size(); ++series)
        if (!std::isnan(numbers[series]) &&
            !Check(worksheet_write_number(sheet, row, static_cast<lxw_col_t>(series + 1),
                                          numbers[series], nullptr),
                   "a run's row"))
            return false;
    if (!problem.empty() && !Check(worksheet_write_string(sheet, row, kProblemColumn,
                                                          CellText(problem).c_str(), nullptr),
                                   "a run's row"))
        return false;
    // Counted once all its cells were accepted; the count gives the next row here and the expected
    // rows in Close.
    ++runs;
    return TemporaryWritten();
}

std::string TWorkbook::RunsSheetName(std::size_t sheet) {
    return sheet == 0 ? "Runs" : "Runs (" + std::to_string(sheet + 1) + ")";
}

bool TWorkbook::AddSheet(const std::string& name, Sheet& sheet) {
    if (!Ready())
        return false;
    ClearSystemError();
    lxw_worksheet* const added = workbook_add_worksheet(parts->book, name.c_str());
    if (!added) {
        error = "the sheet \"" + name + "\" cannot be added: " + ReasonText(LastSystemError());
        return false;
    }
    // The place stays valid because sheets are only ever appended. On failure the caller's sheet
    // is left untouched.
    sheet = parts->otherSheets.size();
    parts->otherSheets.push_back(added);
    return true;
}

// Whether the temporary file of sheet, if it has one yet, has taken every write so far.
bool TWorkbook::SheetWritten(Sheet sheet) {
    // No file counts as nothing written yet, whereas TemporaryWritten takes it for a failure.
    std::FILE* const file = parts->otherSheets[sheet]->file;
    if (!file || std::ferror(file) == 0)
        return true;
    error = "a temporary file could not be written: " + ReasonText(LastSystemError());
    return false;
}

bool TWorkbook::SetWidth(Sheet sheet, int firstColumn, int lastColumn, double width) {
    // The place is used unchecked, here and in the other calls that take a Sheet, so it must come
    // from an AddSheet that returned true.
    return Check(worksheet_set_column(parts->otherSheets[sheet],
                                      static_cast<lxw_col_t>(firstColumn),
                                      static_cast<lxw_col_t>(lastColumn), width, nullptr),
                 "a column");
}

bool TWorkbook::WriteText(Sheet sheet, std::int64_t row, int column, const std::string& text,
                          bool bold) {
    ClearSystemError();
    return Check(worksheet_write_string(parts->otherSheets[sheet], static_cast<lxw_row_t>(row),
                                        static_cast<lxw_col_t>(column), CellText(text).c_str(),
                                        bold ? parts->header : nullptr),
                 "a cell") &&
           SheetWritten(sheet);
}

bool TWorkbook::WriteNumber(Sheet sheet, std::int64_t row, int column, double number) {
    // A missing value is no error: the cell is left out and the caller carries on.
    if (std::isnan(number))
        return true;
    ClearSystemError();
    return Check(worksheet_write_number(parts->otherSheets[sheet], static_cast<lxw_row_t>(row),
                                        static_cast<lxw_col_t>(column), number, nullptr),
                 "a cell") &&
           SheetWritten(sheet);
}

void TWorkbook::FreezeRows(Sheet sheet, int rows) {
    worksheet_freeze_panes(parts->otherSheets[sheet], static_cast<lxw_row_t>(rows), 0);
}

void TWorkbook::Hide(Sheet sheet) {
    worksheet_hide(parts->otherSheets[sheet]);
}

void TWorkbook::PrintOnePageWide(Sheet sheet) {
    worksheet_set_landscape(parts->otherSheets[sheet]);
    // One page wide; the 0 leaves the number of pages down open, so a long sheet is not shrunk to
    // fit.
    worksheet_fit_to_pages(parts->otherSheets[sheet], 1, 0);
}

namespace {

// Up to this many runs each is ticked, rather than halves between them.
constexpr double kRunsTickedEach = 10;

// How a line of a chart is drawn: the values thin and marked, the centre solid, the limits
// dashed.
void DrawLine(lxw_chart_series* series, TWorkbook::ChartLine::Kind kind) {
    // Zeroed first, so that a kind which sets no dash type is drawn solid.
    lxw_chart_line line{};
    line.width = 1;
    switch (kind) {
    case TWorkbook::ChartLine::Kind::Values:
        line.color = 0x1F4E79;
        chart_series_set_marker_type(series, LXW_CHART_MARKER_CIRCLE);
        chart_series_set_marker_size(series, 3);
        break;
    case TWorkbook::ChartLine::Kind::Centre:
        line.color = 0x2E7D32;
        chart_series_set_marker_type(series, LXW_CHART_MARKER_NONE);
        break;
    case TWorkbook::ChartLine::Kind::Limit:
        line.color = 0xC62828;
        line.dash_type = LXW_CHART_LINE_DASH_DASH;
        chart_series_set_marker_type(series, LXW_CHART_MARKER_NONE);
        break;
    }
    chart_series_set_line(series, &line);
}

} // namespace

bool TWorkbook::InsertChart(Sheet sheet, std::int64_t row, int column, const Chart& chart) {
    ClearSystemError();
    // A scatter chart places points by their x value, so runs stand at their index along the axis.
    lxw_chart* const drawn = workbook_add_chart(parts->book, LXW_CHART_SCATTER_STRAIGHT);
    if (!drawn) {
        error = "a chart cannot be added: " + ReasonText(LastSystemError());
        return false;
    }
    for (const ChartLine& line : chart.lines) {
        lxw_chart_series* const series = chart_add_series(drawn, line.x.c_str(), line.y.c_str());
        if (!series) {
            error = "a chart's line cannot be added: " + ReasonText(LastSystemError());
            return false;
        }
        chart_series_set_name(series, line.name.c_str());
        DrawLine(series, line.kind);
    }
    chart_title_set_name(drawn, chart.title.c_str());
    chart_axis_set_name(drawn->x_axis, "Run");
    chart_axis_set_name(drawn->y_axis, chart.yName.c_str());
    if (chart.first < chart.last) { // else the axis of a single run picks its own
        chart_axis_set_min(drawn->x_axis, chart.first);
        chart_axis_set_max(drawn->x_axis, chart.last);
        // Runs 5 to 15 span 10 and are ticked one by one; 5 to 16 leave the spacing to the program
        // that shows the chart.
        if (chart.last - chart.first <= kRunsTickedEach)
            chart_axis_set_major_unit(drawn->x_axis, 1);
    }
    // The step is used only together with a real range; equal ends leave the whole value axis to
    // the program that shows the chart.
    if (chart.low < chart.high) {
        chart_axis_set_min(drawn->y_axis, chart.low);
        chart_axis_set_max(drawn->y_axis, chart.high);
        chart_axis_set_major_unit(drawn->y_axis, chart.step);
    }
    // The runs' numbers below the plot, wherever the value axis crosses it.
    chart_axis_set_label_position(drawn->x_axis, LXW_CHART_AXIS_LABEL_POSITION_LOW);
    chart_legend_set_position(drawn, LXW_CHART_LEGEND_BOTTOM);
    // A cell left empty for a NaN breaks the line instead of being drawn as zero or bridged.
    chart_show_blanks_as(drawn, LXW_CHART_BLANKS_AS_GAP);
    return Check(worksheet_insert_chart(parts->otherSheets[sheet], static_cast<lxw_row_t>(row),
                                        static_cast<lxw_col_t>(column), drawn),
                 "a chart");
}

// Whether the temporary folder has room for what closing writes: each sheet's rows once more
// and then the workbook, which is at most as large. A failed write while closing goes unsaid
// by the library (its read-back below tells of it, though not why).
bool TWorkbook::RoomToClose() {
    // The position in each temporary file is the size of its rows so far. ftell gives -1 when it
    // fails, which counts as 0.
    std::uint64_t rows = 0;
    for (const auto* sheets : {&parts->runSheets, &parts->otherSheets})
        for (lxw_worksheet* const sheet : *sheets)
            if (sheet->file)
                rows += static_cast<std::uint64_t>(std::max(std::ftell(sheet->file), 0L));
    std::error_code unknown;
    const std::filesystem::space_info room =
        std::filesystem::space(OpeningPath(parts->temporaryFolder), unknown);
    // When the free space cannot be found out, closing is tried anyway. Otherwise rows of 300 MB
    // in all need 600 MB free.
    if (unknown || room.available >= 2 * rows)
        return true;
    // No call has failed here, so the reason for a full disk is given outright.
    error = "the workbook cannot be written: " + ReasonText({ENOSPC, 0});
    return false;
}

bool TWorkbook::Close() {
    // Also the answer to a second Close, since the first one that reached the library left no
    // book.
    if (!parts->book)
        return false;
    bool written = Ready();
    // Flushing brings out failures still hidden in the buffers while they can be reported with
    // their reason. After the first one the other sheets are passed over, so its message stays.
    for (const auto* sheets : {&parts->runSheets, &parts->otherSheets})
        for (lxw_worksheet* const sheet : *sheets)
            if (written && sheet->file &&
                (std::fflush(sheet->file) != 0 || std::ferror(sheet->file))) {
                error = "a temporary file could not be written: " + ReasonText(LastSystemError());
                written = false;
            }
    // Returning here leaves the book to the destructor, and the library has not been asked to
    // write the file.
    if (!written || !RoomToClose())
        return false;
    ClearSystemError();
    const lxw_error closed = workbook_close(parts->book);
    parts->book = nullptr; // closing frees it, whatever the result
    if (!Check(closed, "the workbook could not be written"))
        return false;
    // The library leaves a workbook without the rows that a failed write to its temporary
    // files lost, and reports success: the workbook is read back to tell.
    const SystemError cause = LastSystemError();
    // The rows each runs' sheet must have, header included. With 1048575 to a sheet and 1500000
    // runs, that is 1048576 and then 451425 + 1 = 451426; without runs, the one sheet has 1.
    std::vector<std::int64_t> rows;
    for (std::size_t sheet = 0; sheet < parts->runSheets.size(); ++sheet)
        rows.push_back(
            std::min(rowsPerSheet, runs - static_cast<std::int64_t>(sheet) * rowsPerSheet) + 1);
    const std::string fault = WorkbookFault(parts->path, rows);
    if (fault.empty())
        return true;
    // The reason added below was taken right after closing, before the read-back made system calls
    // of its own.
    error = "the workbook could not be written whole: " + fault;
    if (cause.error != 0 || cause.windowsError != 0)
        error += " (" + ReasonText(cause) + ")";
    return false;
}
