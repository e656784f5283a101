/*
 * Reads each series' mean and SD back from a summary in fixed-width, tab-separated or
 * comma-separated form. ReadLimitsFile tells the form from the first line, passes over the title
 * block of a fixed-width file, then cuts each row into cells with FixedCells or SplitAt. ReadRow
 * checks the cells the same way for every form. The first thing found wrong ends the reading with
 * a problem.
 */
#include "LimitsFile.h"

#include "Files/ErrorText.h"
#include "Files/FullPath.h"
#include "Limits.h"
#include "SummaryFormat.h"
#include "Text/Numbers.h"

#include <algorithm>
#include <fstream>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kCells = 16;
constexpr std::size_t kMeanCell = 4;
constexpr std::size_t kSdCell = 5;

std::vector<std::string> SplitAt(const std::string& line, char separator) {
    // Starting with one cell keeps the empty fields: "a,,b" gives three cells, the middle one
    // empty, and a trailing separator gives an empty last cell.
    std::vector<std::string> cells(1);
    for (const char c : line)
        if (c == separator)
            cells.emplace_back();
        else
            cells.back() += c;
    return cells;
}

// The cells of a fixed-width row: its words, "retention time" one cell, "-" an empty one.
std::vector<std::string> FixedCells(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        std::string word = line.substr(at, end - at);
        if (word == "time" && !cells.empty() && cells.back() == "retention")
            cells.back() += " time";
        else
            cells.push_back(word == "-" ? "" : word);
        at = end;
    }
    return cells;
}

// Why the cells of a series row are not one; "" when they are, with series and its limits set.
std::string ReadRow(const std::vector<std::string>& cells, std::size_t& series,
                    SeriesLimits& limits) {
    if (cells.size() != kCells)
        return "a series row has " + std::to_string(kCells) + " cells, this one " +
               std::to_string(cells.size());
    int peak = 0;
    // The range is checked before the cast below, as a peak outside it would give a series beyond
    // the arrays that ReadLimitsFile indexes with it.
    if (ParseInteger(cells[0], peak) != Conversion::Done || peak < 1 ||
        peak > static_cast<int>(kPeakLines))
        return "the peak \"" + cells[0] + "\" is not one of 1 to " + std::to_string(kPeakLines);
    if (cells[1] != "retention time" && cells[1] != "area")
        return "the number \"" + cells[1] + "\" is neither retention time nor area";
    // Each peak has two series, retention time before area: peak 3 with "area" gives (3 - 1) * 2 +
    // 1 = 5.
    series = static_cast<std::size_t>(peak - 1) * 2 + (cells[1] == "area" ? 1 : 0);
    limits = {};
    if (cells[kMeanCell].empty() || cells[kSdCell].empty())
        return ""; // fewer than two values: no limits
    if (ParseNumber(cells[kMeanCell], limits.mean) != Conversion::Done)
        return "the mean \"" + cells[kMeanCell] + "\" is not a number";
    if (ParseNumber(cells[kSdCell], limits.sd) != Conversion::Done || limits.sd < 0)
        return "the SD \"" + cells[kSdCell] + "\" is not a number of 0 or more";
    limits.known = true;
    return "";
}

struct LineReader {
    std::ifstream in;
    int number = 0;
    bool Next(std::string& line) {
        if (!std::getline(in, line))
            return false;
        ++number;
        // The file is opened in binary, so a CR LF line end leaves its CR here, where it would
        // stick to the last cell.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    }
};

// Reads the title block of a fixed-width summary up to its header row, which begins "Peak".
bool SkipTitleBlock(LineReader& reader, std::string& line) {
    while (reader.Next(line)) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos && line.compare(start, 5, "Peak ") == 0)
            return true;
    }
    return false;
}

} // namespace

bool ReadLimitsFile(const std::string& path, RangeLimits& limits, Problem& problem) {
    limits = {};
    LineReader reader;
    // Cleared so that the reason reported below is not left over from an earlier call.
    ClearSystemError();
    reader.in.open(OpeningPath(path), std::ios::binary);
    if (!reader.in.is_open() || IsFolder(path)) {
        const std::string why = IsFolder(path) ? kFolderHasTheName : ReasonText(LastSystemError());
        problem = {path, 0, "cannot be read for its limits: " + why};
        return false;
    }
    std::string line;
    ReportFormat format = ReportFormat::Fixed;
    if (!reader.Next(line) || !SummaryFormatOfFirstLine(line, format)) {
        problem = {path, reader.number == 0 ? 0 : 1,
                   "is not a summary of ours, so it gives no limits"};
        return false;
    }
    if (format == ReportFormat::Fixed && !SkipTitleBlock(reader, line)) {
        problem = {path, reader.number, "ends before its header row, so it gives no limits"};
        return false;
    }
    std::array<bool, kSeriesCount> seen{};
    // The rows end at the first blank line or at the end of the file; a series not met by then
    // keeps known false.
    while (reader.Next(line) && !line.empty()) {
        const std::vector<std::string> cells =
            format == ReportFormat::Fixed ? FixedCells(line)
                                          : SplitAt(line, format == ReportFormat::Tsv ? '\t' : ',');
        std::size_t series = 0;
        SeriesLimits read;
        std::string why = ReadRow(cells, series, read);
        // seen is kept apart from known, since a row without limits also counts as its series' one
        // row.
        if (why.empty() && seen[series])
            why = SeriesName(series) + " has a row already";
        if (!why.empty()) {
            problem = {path, reader.number, why};
            return false;
        }
        seen[series] = true;
        limits[series] = read;
    }
    // Next returns false on a read error as it does at the end of the file; bad tells the two
    // apart.
    if (reader.in.bad()) {
        problem = {path, 0, "cannot be read for its limits: " + ReasonText(LastSystemError())};
        return false;
    }
    return true;
}
