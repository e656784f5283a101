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
    lxw_workbook* book = nullptr;
    std::vector<lxw_worksheet*> runSheets;
    lxw_format* header = nullptr;
    std::string temporaryFolder; // kept while the workbook lives: the library holds its text
    std::string path;
};

namespace {

// The header row of the runs' sheets: the run, its sixteen numbers, its problem.
const std::array<std::string, kSeriesCount + 2>& RunsColumns() {
    static const std::array<std::string, kSeriesCount + 2> columns = [] {
        std::array<std::string, kSeriesCount + 2> named;
        named[0] = "Run";
        for (std::size_t series = 0; series < kSeriesCount; ++series)
            named[series + 1] = "Peak " + std::to_string(series / 2 + 1) +
                                (series % 2 == 0 ? " retention time" : " area");
        named.back() = "Problem";
        return named;
    }();
    return columns;
}

constexpr lxw_col_t kProblemColumn = kSeriesCount + 1;
// Excel's most characters in a cell; a longer problem is cut at a whole character.
constexpr std::size_t kCellTextMost = 32767;

std::string CellText(std::string_view text) {
    if (text.size() <= kCellTextMost)
        return std::string(text);
    std::size_t end = kCellTextMost;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

std::string RunsSheetName(std::size_t sheet) {
    return sheet == 0 ? "Runs" : "Runs (" + std::to_string(sheet + 1) + ")";
}

} // namespace

TWorkbook::TWorkbook(const std::string& path, const std::string& temporaryFolder)
    : parts(std::make_unique<WorkbookParts>()) {
    parts->temporaryFolder = temporaryFolder;
    parts->path = path;
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = temporaryFolder.empty() ? nullptr : parts->temporaryFolder.data();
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
    if (Check(workbook_set_properties(parts->book, &properties), "its properties") &&
        AddRunsSheet())
        Check(workbook_define_name(parts->book, kMarkName, "=Runs!$A$1"), "its name");
}

TWorkbook::~TWorkbook() {
    if (parts->book)
        lxw_workbook_free(parts->book);
}

bool TWorkbook::Ready() const {
    return parts->book && error.empty();
}

// Notes what the library's result says when it is a failure, with the system's reason when
// it left one.
bool TWorkbook::Check(int result, const char* what) {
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
    lxw_worksheet* const sheet = parts->runSheets.back();
    if (sheet->file && std::ferror(sheet->file) == 0)
        return true;
    error = "a temporary file could not be written: " + ReasonText(LastSystemError());
    return false;
}

bool TWorkbook::AddRunsSheet() {
    const std::string name = RunsSheetName(parts->runSheets.size());
    ClearSystemError();
    lxw_worksheet* const sheet = workbook_add_worksheet(parts->book, name.c_str());
    if (!sheet) {
        error = "the sheet \"" + name + "\" cannot be added: " + ReasonText(LastSystemError());
        return false;
    }
    parts->runSheets.push_back(sheet);
    const auto& columns = RunsColumns();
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
    if (runs > 0 && runs % kRunsPerSheet == 0 && !AddRunsSheet())
        return false;
    lxw_worksheet* const sheet = parts->runSheets.back();
    const auto row = static_cast<lxw_row_t>(runs % kRunsPerSheet + 1);
    ClearSystemError();
    if (!Check(worksheet_write_number(sheet, row, 0, static_cast<double>(index), nullptr),
               "a run's row"))
        return false;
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
    ++runs;
    return TemporaryWritten();
}

bool TWorkbook::AddFiguresSheet(const std::string& name, const std::vector<std::string>& columns,
                                const std::vector<FiguresRow>& rows) {
    if (!Ready())
        return false;
    ClearSystemError();
    lxw_worksheet* const sheet = workbook_add_worksheet(parts->book, name.c_str());
    if (!sheet) {
        error = "the sheet \"" + name + "\" cannot be added: " + ReasonText(LastSystemError());
        return false;
    }
    bool added =
        Check(worksheet_set_column(sheet, 0, 0, 24, nullptr), "a column") &&
        Check(worksheet_set_column(sheet, 1, static_cast<lxw_col_t>(columns.size()), 16, nullptr),
              "a column");
    for (lxw_col_t column = 0; added && column < columns.size(); ++column)
        added =
            Check(worksheet_write_string(sheet, 0, column, columns[column].c_str(), parts->header),
                  "a header row");
    for (lxw_row_t row = 0; added && row < rows.size(); ++row) {
        const FiguresRow& figures = rows[row];
        added = Check(worksheet_write_string(sheet, row + 1, 0, figures.label.c_str(), nullptr),
                      "a row of figures");
        for (lxw_col_t column = 0; added && column < figures.figures.size(); ++column)
            if (!std::isnan(figures.figures[column]))
                added = Check(worksheet_write_number(sheet, row + 1, column + 1,
                                                     figures.figures[column], nullptr),
                              "a row of figures");
    }
    if (added)
        worksheet_freeze_panes(sheet, 1, 1);
    return added && (sheet->file == nullptr || std::ferror(sheet->file) == 0);
}

bool TWorkbook::AddTrendCharts() {
    if (!Ready())
        return false;
    ClearSystemError();
    lxw_worksheet* const sheet = workbook_add_worksheet(parts->book, "Trends");
    if (!sheet) {
        error = "the sheet \"Trends\" cannot be added: " + ReasonText(LastSystemError());
        return false;
    }
    // The runs of the first sheet: more points than a chart can show apart.
    const std::int64_t shown = std::min(runs, kRunsPerSheet);
    const std::string last = std::to_string(shown + 1);
    const auto& columns = RunsColumns();
    for (std::size_t series = 0; shown > 0 && series < kSeriesCount; ++series) {
        lxw_chart* const chart = workbook_add_chart(parts->book, LXW_CHART_LINE);
        if (!chart) {
            error = "a chart cannot be added: " + ReasonText(LastSystemError());
            return false;
        }
        const char letter = static_cast<char>('B' + series);
        const std::string values = std::string("=Runs!$") + letter + "$2:$" + letter + "$" + last;
        lxw_chart_series* const line =
            chart_add_series(chart, ("=Runs!$A$2:$A$" + last).c_str(), values.c_str());
        if (!line) {
            error = "a chart's series cannot be added";
            return false;
        }
        chart_series_set_name(line, columns[series + 1].c_str());
        chart_title_set_name(chart, columns[series + 1].c_str());
        chart_axis_set_name(chart->x_axis, "Run");
        chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
        const auto row = static_cast<lxw_row_t>(series / 2 * 16);
        const auto column = static_cast<lxw_col_t>(series % 2 * 9);
        if (!Check(worksheet_insert_chart(sheet, row, column, chart), "a chart"))
            return false;
    }
    return true;
}

// Whether the temporary folder has room for what closing writes: each sheet's rows once more
// and then the workbook, which is at most as large. A failed write while closing goes unsaid
// by the library (its read-back below tells of it, though not why).
bool TWorkbook::RoomToClose() {
    std::uint64_t rows = 0;
    for (lxw_worksheet* const sheet : parts->runSheets)
        if (sheet->file)
            rows += static_cast<std::uint64_t>(std::max(std::ftell(sheet->file), 0L));
    std::error_code unknown;
    const std::filesystem::space_info room =
        std::filesystem::space(OpeningPath(parts->temporaryFolder), unknown);
    if (unknown || room.available >= 2 * rows)
        return true;
    error = "the workbook cannot be written: " + ReasonText({ENOSPC, 0});
    return false;
}

bool TWorkbook::Close() {
    if (!parts->book)
        return false;
    bool written = Ready();
    for (lxw_worksheet* const sheet : parts->runSheets)
        if (written && sheet->file && (std::fflush(sheet->file) != 0 || std::ferror(sheet->file))) {
            error = "a temporary file could not be written: " + ReasonText(LastSystemError());
            written = false;
        }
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
    std::vector<std::int64_t> rows;
    for (std::size_t sheet = 0; sheet < parts->runSheets.size(); ++sheet)
        rows.push_back(
            std::min(kRunsPerSheet, runs - static_cast<std::int64_t>(sheet) * kRunsPerSheet) + 1);
    const std::string fault = WorkbookFault(parts->path, rows);
    if (fault.empty())
        return true;
    error = "the workbook could not be written whole: " + fault;
    if (cause.error != 0 || cause.windowsError != 0)
        error += " (" + ReasonText(cause) + ")";
    return false;
}
