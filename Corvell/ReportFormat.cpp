#include "ReportFormat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace {

const char* const kPeakLabels[kPeakLines] = {"Peak 1", "Peak 2", "Peak 3", "Peak 4",
                                             "Peak 5", "Peak 6", "Peak 7", "Peak 8"};
// The names of the two numbers of a peak line, as the header rows of the tables give them.
const char* const kTimeName = "retention time";
const char* const kAreaName = "area";

// "File " right-aligned in 20 columns.
constexpr std::string_view kRowStart = "               File ";
constexpr std::size_t kNumberWidth = 20;

char SeparatorOf(ReportFormat format) {
    return format == ReportFormat::Tsv ? '\t' : ',';
}

std::string_view LineEndOf(ReportFormat format) {
    return WrittenInBinary(format) ? "\r\n" : "\n";
}

std::string Capitalised(std::string name) {
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

std::string FixedHeader() {
    std::string header = "File ID";
    for (std::size_t peak = 0; peak < kPeakLines; ++peak) {
        const std::string_view label = kPeakLabels[peak];
        header.append((peak == 0 ? 45 : 40) - label.size(), ' ');
        header += label;
    }
    return header;
}

// "Run,Peak 1 retention time,Peak 1 area,...", or its tab-separated twin.
std::string WideHeader(char separator) {
    std::string header = "Run";
    for (const char* label : kPeakLabels)
        for (const char* name : {kTimeName, kAreaName})
            header.append(1, separator).append(label).append(1, ' ').append(name);
    return header;
}

std::string LongHeader() {
    return std::string("Run,Peak,") + Capitalised(kTimeName) + "," + Capitalised(kAreaName);
}

char* Append(char* at, std::string_view text) {
    return std::copy(text.begin(), text.end(), at);
}

char* FixedRow(int index, const NumberTexts& numbers, char* at) {
    at = Append(at, kRowStart);
    at = std::to_chars(at, at + 11, index).ptr;
    for (std::size_t i = 0; i < numbers.lengths.size(); ++i) {
        const std::string_view text = numbers.Text(i);
        at = std::fill_n(at, kNumberWidth - text.size(), ' ');
        at = Append(at, text);
    }
    return Append(at, "\n");
}

char* WideRow(ReportFormat format, int index, const NumberTexts& numbers, char* at) {
    at = std::to_chars(at, at + 11, index).ptr;
    for (std::size_t i = 0; i < numbers.lengths.size(); ++i) {
        *at++ = SeparatorOf(format);
        at = Append(at, numbers.Text(i));
    }
    return Append(at, LineEndOf(format));
}

char* LongRows(int index, const NumberTexts& numbers, char* at) {
    for (std::size_t peak = 0; peak < kPeakLines; ++peak) {
        at = std::to_chars(at, at + 11, index).ptr;
        *at++ = ',';
        at = std::to_chars(at, at + 2, peak + 1).ptr;
        *at++ = ',';
        at = Append(at, numbers.Text(2 * peak));
        *at++ = ',';
        at = Append(at, numbers.Text(2 * peak + 1));
        at = Append(at, "\r\n");
    }
    return at;
}

// Whether path ends in extension, a lower-case one, in any case.
bool EndsInLowerCase(std::string_view path, std::string_view extension) {
    return path.size() >= extension.size() &&
           std::equal(extension.begin(), extension.end(), path.end() - extension.size(),
                      [](char lower, char c) {
                          return lower == std::tolower(static_cast<unsigned char>(c));
                      });
}

} // namespace

std::optional<ReportFormat> ReportFormatNamed(std::string_view name) {
    if (name == "fixed")
        return ReportFormat::Fixed;
    if (name == "csv")
        return ReportFormat::Csv;
    if (name == "tsv")
        return ReportFormat::Tsv;
    if (name == "long")
        return ReportFormat::Long;
    if (name == "xlsx")
        return ReportFormat::Xlsx;
    return std::nullopt;
}

ReportFormat ReportFormatOfPath(std::string_view path) {
    if (EndsInLowerCase(path, ".xlsx"))
        return ReportFormat::Xlsx;
    if (EndsInLowerCase(path, ".csv"))
        return ReportFormat::Csv;
    return EndsInLowerCase(path, ".tsv") ? ReportFormat::Tsv : ReportFormat::Fixed;
}

std::string UnwrittenFormatOfPath(std::string_view path) {
    for (const char* const extension : {".xls", ".xlsm", ".xlsb", ".ods"})
        if (EndsInLowerCase(path, extension))
            return std::string("a ") + extension +
                   " file is not written (the report is written as an .xlsx workbook, a .csv or "
                   ".tsv table, or text)";
    return "";
}

NumberStyle NumberStyleOf(ReportFormat format) {
    return format == ReportFormat::Fixed ? NumberStyle::Report : NumberStyle::Shortest;
}

bool WrittenInBinary(ReportFormat format) {
    return format == ReportFormat::Csv || format == ReportFormat::Long ||
           format == ReportFormat::Xlsx;
}

const std::string& FirstLineOf(ReportFormat format) {
    static const std::array<std::string, 4> lines = {std::string(kReportTitle), WideHeader(','),
                                                     WideHeader('\t'), LongHeader()};
    return lines[static_cast<std::size_t>(format)];
}

std::string ReportHead(ReportFormat format, int startIndex, int endIndex) {
    if (format != ReportFormat::Fixed)
        return FirstLineOf(format) + std::string(LineEndOf(format));
    return std::string(kReportTitle) + "\n\nStart File Index:   " + std::to_string(startIndex) +
           "\nEnd File Index:     " + std::to_string(endIndex) + "\n\n" + FixedHeader() + "\n";
}

char* ReportRow(ReportFormat format, int index, const NumberTexts& numbers, char* row) {
    switch (format) {
    case ReportFormat::Fixed:
        return FixedRow(index, numbers, row);
    case ReportFormat::Long:
        return LongRows(index, numbers, row);
    case ReportFormat::Csv:
    case ReportFormat::Tsv:
    case ReportFormat::Xlsx: // never written as text
        break;
    }
    return WideRow(format, index, numbers, row);
}
