/*
 * Turns statistics already worked out into the text of a summary, one piece a call, and tells a
 * summary by its first line. The pieces belong in a fixed order: SummaryHead, the SummaryRow
 * lines, OutsideHead with its rows, then PairsHead with its rows, with EmptySection standing in
 * where a list has none. Header rows, data rows and lists of column names share three constant
 * column tables, so a column is added or moved there and in the matching row's cells together.
 */
#include "SummaryFormat.h"

#include "Limits.h"

#include <array>
#include <charconv>

namespace {

// A column of the series rows: its name and its width in the fixed-width form (numbers are
// right-aligned; the Number column is left-aligned).
struct Column {
    const char* name;
    std::size_t width;
};

constexpr std::size_t kNumberWidth = 25; // the longest shortest text (24) and a space
constexpr std::size_t kRunWidth = 13;    // "-2147483648" and two spaces
constexpr std::size_t kCountWidth = 9;

// The order here is the order of the cells in SummaryRow. The count is given by hand: one larger
// than the list would compile and leave a null name, which must not be made a string.
constexpr std::array<Column, 16> kColumns = {{
    {"Peak", 4},
    {"Number", 16},
    {"n", kCountWidth},
    {"Missing", kCountWidth},
    {"Mean", kNumberWidth},
    {"SD", kNumberWidth},
    {"%RSD", kNumberWidth},
    {"Min", kNumberWidth},
    {"Min run", kRunWidth},
    {"Max", kNumberWidth},
    {"Max run", kRunWidth},
    {"Mean - 3 SD", kNumberWidth},
    {"Mean - 2 SD", kNumberWidth},
    {"Mean + 2 SD", kNumberWidth},
    {"Mean + 3 SD", kNumberWidth},
    {"Outside limits", 16},
}};
constexpr std::array<Column, 5> kOutsideColumns = {{
    {"Run", kRunWidth},
    {"Peak", 6},
    {"Number", 16},
    {"Value", kNumberWidth},
    {"SDs from mean", kNumberWidth},
}};
constexpr std::array<Column, 7> kPairColumns = {{
    {"First run", kRunWidth},
    {"Second run", kRunWidth},
    {"Peak", 6},
    {"Number", 16},
    {"Side", 7},
    {"First value", kNumberWidth},
    {"Second value", kNumberWidth},
}};
// Counted from 0, so these must change when a column is put before Number.
constexpr std::size_t kNumberColumn = 1; // the left-aligned column of each list: Number
constexpr std::size_t kOutsideNumberColumn = 2;
constexpr std::size_t kPairNumberColumn = 3;

constexpr std::string_view kTitle = "*****     Peak Statistics      *****";

// Without a precision, to_chars writes the fewest digits that read back as the same double, with a
// point in any locale: 0.1 gives "0.1". At most 24 characters are needed, so the buffer of 32 is
// enough.
std::string Shortest(double number) {
    std::array<char, 32> text{};
    return {text.data(), std::to_chars(text.data(), text.data() + text.size(), number).ptr};
}

std::string Optional(const std::optional<double>& number) {
    return number ? Shortest(*number) : "";
}

char SeparatorOf(ReportFormat format) {
    return format == ReportFormat::Tsv ? '\t' : ',';
}

// cells as a line of format: separated, or each in its column (an empty cell as "-").
template <std::size_t N>
std::string Line(ReportFormat format, const std::array<Column, N>& columns,
                 const std::array<std::string, N>& cells, std::size_t leftColumn) {
    std::string line;
    for (std::size_t i = 0; i < N; ++i) {
        if (format != ReportFormat::Fixed) {
            if (i > 0)
                line += SeparatorOf(format);
            // Table cells are joined as they are, without quotes, so no name or value may hold the
            // separator.
            line += cells[i];
            continue;
        }
        const std::string cell = cells[i].empty() ? "-" : cells[i];
        // A cell that fills its column or is longer still gets one space, so neighbours do not run
        // together. A run "7" in 13 gets 12 spaces before it; a left-aligned "12" in 16 gets 2
        // before and 12 after.
        const std::size_t pad = columns[i].width > cell.size() ? columns[i].width - cell.size() : 1;
        if (i == leftColumn)
            line += "  " + cell + std::string(pad > 2 ? pad - 2 : 1, ' ');
        else
            line += std::string(pad, ' ') + cell;
    }
    return line + std::string(SummaryLineEnd(format));
}

template <std::size_t N>
std::string HeaderLine(ReportFormat format, const std::array<Column, N>& columns,
                       std::size_t leftColumn) {
    std::array<std::string, N> names;
    for (std::size_t i = 0; i < N; ++i)
        names[i] = columns[i].name;
    return Line(format, columns, names, leftColumn);
}

template <std::size_t N> std::vector<std::string> NamesOf(const std::array<Column, N>& columns) {
    std::vector<std::string> names(N);
    for (std::size_t i = 0; i < N; ++i)
        names[i] = columns[i].name;
    return names;
}

constexpr std::string_view kOutsideTitle = "Runs outside mean +/- 3 SD (the action limits):";
constexpr std::string_view kPairsTitle =
    "Consecutive runs beyond mean +/- 2 SD on the same side (the warning limits):";

std::string Stripped(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

} // namespace

ReportFormat SummaryFormatOf(ReportFormat format) {
    return format == ReportFormat::Long ? ReportFormat::Csv : format;
}

// Text written in binary carries its own CR LF, as no stream will translate it; otherwise "\n" is
// left for a text-mode stream to turn into the platform's line end.
std::string_view SummaryLineEnd(ReportFormat format) {
    return WrittenInBinary(format) ? "\r\n" : "\n";
}

// Built once, on the first call, so the reference stays valid. The format is the index, so the
// entries stand in the order of the enumerators' values: Fixed must be 0, Csv 1 and Tsv 2. For a
// table the line is the header row itself, so renaming a column changes which files are
// recognised.
const std::string& SummaryFirstLine(ReportFormat format) {
    static const std::array<std::string, 3> lines = {
        std::string(kTitle), Stripped(HeaderLine(ReportFormat::Csv, kColumns, kNumberColumn)),
        Stripped(HeaderLine(ReportFormat::Tsv, kColumns, kNumberColumn))};
    return lines[static_cast<std::size_t>(SummaryFormatOf(format))];
}

// The match is exact, so line must come without its line end; format is left as it was when
// nothing matches.
bool SummaryFormatOfFirstLine(std::string_view line, ReportFormat& format) {
    for (const ReportFormat form : {ReportFormat::Fixed, ReportFormat::Csv, ReportFormat::Tsv})
        if (line == SummaryFirstLine(form)) {
            format = form;
            return true;
        }
    return false;
}

bool BeginsAsSummary(std::string_view text) {
    // With no line end, find_first_of gives npos and the whole text is taken, so a text cut off
    // within its first line does not match.
    const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
    ReportFormat format = ReportFormat::Fixed;
    return SummaryFormatOfFirstLine(line, format);
}

std::string SummaryHead(ReportFormat format, int startIndex, int endIndex,
                        const std::string& limitsSource) {
    std::string header = HeaderLine(format, kColumns, kNumberColumn);
    if (format != ReportFormat::Fixed)
        return header;
    return std::string(kTitle) + "\n\nStart File Index:   " + std::to_string(startIndex) +
           "\nEnd File Index:     " + std::to_string(endIndex) +
           "\nLimits:             " + LimitsText(limitsSource) + "\n\n" + header;
}

// Without a run there is no mean or extreme, so those cells stay empty instead of showing 0. The
// limits depend on limits.known alone, and an empty Outside limits cell means there were none to
// compare with, while 0 means that no run lay outside.
std::string SummaryRow(ReportFormat format, std::size_t series, const SeriesRow& row) {
    const SeriesFigures& figures = row.figures;
    const bool any = figures.n > 0;
    const SeriesLimits& limits = row.limits;
    // The column names spell out 3 and 2 SD, so they must change together with kActionSds and
    // kWarningSds.
    const auto limit = [&](double sds) {
        return limits.known ? Shortest(LimitAt(limits, sds)) : "";
    };
    const std::array<std::string, 16> cells = {
        std::to_string(PeakOfSeries(series)),
        NumberOfSeries(series),
        std::to_string(figures.n),
        std::to_string(figures.missing),
        any ? Shortest(figures.mean) : "",
        Optional(figures.sd),
        Optional(figures.rsd),
        any ? Shortest(figures.min) : "",
        any ? std::to_string(figures.minRun) : "",
        any ? Shortest(figures.max) : "",
        any ? std::to_string(figures.maxRun) : "",
        limit(-kActionSds),
        limit(-kWarningSds),
        limit(kWarningSds),
        limit(kActionSds),
        limits.known ? std::to_string(row.outside) : "",
    };
    return Line(format, kColumns, cells, kNumberColumn);
}

std::string OutsideHead(ReportFormat format) {
    const std::string header = HeaderLine(format, kOutsideColumns, kOutsideNumberColumn);
    // Put first, this line end makes the empty line that parts the list from the rows before it.
    const std::string end(SummaryLineEnd(format));
    if (format != ReportFormat::Fixed)
        return end + header;
    return end + std::string(kOutsideTitle) + end + header;
}

std::string OutsideRow(ReportFormat format, const OutsideLimits& run) {
    const std::array<std::string, 5> cells = {
        std::to_string(run.index), std::to_string(PeakOfSeries(run.series)),
        NumberOfSeries(run.series), Shortest(run.value), Shortest(run.sds)};
    return Line(format, kOutsideColumns, cells, kOutsideNumberColumn);
}

std::string PairsHead(ReportFormat format) {
    const std::string header = HeaderLine(format, kPairColumns, kPairNumberColumn);
    const std::string end(SummaryLineEnd(format));
    if (format != ReportFormat::Fixed)
        return end + header;
    return end + std::string(kPairsTitle) + end + header;
}

// Peak, number and side are taken from first alone, which relies on both runs being of one series
// and beyond the same limit: with first.sds at 2.4 the side is "above", at -2.4 "below".
std::string PairRow(ReportFormat format, const OutsideLimits& first, const OutsideLimits& second) {
    const std::array<std::string, 7> cells = {std::to_string(first.index),
                                              std::to_string(second.index),
                                              std::to_string(PeakOfSeries(first.series)),
                                              NumberOfSeries(first.series),
                                              first.sds > 0 ? "above" : "below",
                                              Shortest(first.value),
                                              Shortest(second.value)};
    return Line(format, kPairColumns, cells, kPairNumberColumn);
}

std::string EmptySection(ReportFormat format) {
    return format == ReportFormat::Fixed ? "(none)" + std::string(SummaryLineEnd(format)) : "";
}

std::vector<std::string> SeriesColumnNames() {
    return NamesOf(kColumns);
}

std::vector<std::string> OutsideColumnNames() {
    return NamesOf(kOutsideColumns);
}

std::vector<std::string> PairColumnNames() {
    return NamesOf(kPairColumns);
}

std::string_view OutsideTitle() {
    return kOutsideTitle;
}

std::string_view PairsTitle() {
    return kPairsTitle;
}

std::string LimitsText(const std::string& limitsSource) {
    return limitsSource.empty() ? "the range's own mean and SD"
                                : "mean and SD from " + limitsSource;
}
