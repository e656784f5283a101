/*
 * Decides whether an existing report can be continued, and reads the run files behind its kept
 * rows again. ReadKeptReport compares the file's start with the exact head that would be written
 * now, then reads on in chunks, cuts them into lines and hands each to a RowChecker, which knows
 * the run expected next. The first thing that does not fit ends the check with a refusal, worded
 * to follow the file's name, and with no rows or bytes kept. ReadKeptRuns then takes the count of
 * rows that such a check gave.
 */
#include "Resume.h"

#include "ExistingOutput.h"
#include "RunFileName.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kChunk = 1 << 16;
// A line longer than any row of ours is no row, and is not kept whole in memory.
constexpr std::size_t kLongestRow = 1 << 14;

// The formats with a first line to know them by; FirstLineOf has none for Xlsx.
constexpr ReportFormat kFormats[] = {ReportFormat::Fixed, ReportFormat::Csv, ReportFormat::Tsv,
                                     ReportFormat::Long};

// The line end of format's rows as the file holds them: text formats get CR LF on Windows.
std::string_view LineEndInFile([[maybe_unused]] ReportFormat format) {
#ifdef _WIN32
    return "\r\n";
#else
    return WrittenInBinary(format) ? "\r\n" : "\n";
#endif
}

// The head of format as the file holds it.
std::string HeadInFile(ReportFormat format, int startIndex, int endIndex) {
    std::string head = ReportHead(format, startIndex, endIndex);
    // Binary formats already carry CR LF; converting them again would give CR CR LF.
    if (WrittenInBinary(format) || LineEndInFile(format) == "\n")
        return head;
    std::string native;
    for (const char c : head)
        native.append(c == '\n' ? "\r\n" : std::string_view(&c, 1));
    return native;
}

// The whole text must be one int: "12x", "+5", " 5", "" and numbers beyond int's range fail. index
// is written even then, so it counts only when the result is true.
bool ReadsAsIndex(std::string_view text, std::int64_t& index) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    index = value;
    return error == std::errc() && end == text.data() + text.size();
}

// The fields of a table's row: separated by separator, a CSV field in double quotes as RFC 4180
// writes it. False when a quote is not closed.
bool SplitFields(std::string_view line, char separator, bool quoted,
                 std::vector<std::string>& fields) {
    // Starts with one empty field, so a line always gives one field more than it has separators
    // outside quotes: "7,,,,x" gives five.
    fields.assign(1, {});
    bool inQuotes = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"') {
            // A doubled quote within quotes stands for one quote, and ++i steps over its second
            // half; any other quote opens or closes the quoted part.
            if (inQuotes && i + 1 < line.size() && line[i + 1] == '"')
                fields.back() += line[++i];
            else
                inQuotes = !inQuotes;
        } else if (c == separator && !inQuotes) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return !inQuotes;
}

void SplitBlanks(std::string_view line, std::vector<std::string>& fields) {
    fields.clear();
    std::size_t at = 0;
    while ((at = line.find_first_not_of(' ', at)) != std::string_view::npos) {
        // After the last field find gives npos, which min turns into the line's length.
        const std::size_t end = std::min(line.find(' ', at), line.size());
        fields.emplace_back(line.substr(at, end - at));
        at = end;
    }
}

// Follows the rows of a report one line at a time: the run each belongs to, in order from the
// range's start, each run's rows whole.
class RowChecker {
  public:
    RowChecker(ReportFormat rowsFormat, int startIndex, int endIndex)
        : format(rowsFormat), next(startIndex), end(endIndex) {}

    // Takes the row on line; "" when it is the row that follows, else why it is not.
    std::string Take(std::string_view line, std::int64_t lineNumber) {
        std::int64_t run = 0;
        std::string_view peak;
        if (!Parse(line, run, peak))
            return "line " + std::to_string(lineNumber) + " is not a whole row of a " +
                   FormatName(format) + " report";
        // Within a run of a long table each row has to be its next peak. A row without a peak,
        // which is right for a missing run file, is refused here by TakePeak.
        if (format == ReportFormat::Long && peaksTaken > 0)
            return TakePeak(run, peak, lineNumber);
        // Both tests are needed: once the range is complete next is end + 1, so a surplus row may
        // match next and still lie beyond the range.
        if (run != next || run > end)
            return AnotherRun(run, lineNumber);
        if (format == ReportFormat::Long && !peak.empty())
            return TakePeak(run, peak, lineNumber);
        // One row makes the whole run here: a row of a fixed-width or wide table, or a long
        // table's single row for a missing run file.
        ++next;
        ++runs;
        return "";
    }
    // Whether the last run's rows are all there.
    bool Whole() const { return peaksTaken == 0; }
    std::int64_t Runs() const { return runs; }

  private:
    bool Parse(std::string_view line, std::int64_t& run, std::string_view& peak) {
        switch (format) {
        case ReportFormat::Fixed:
            SplitBlanks(line, fields);
            // "File", the index and sixteen numbers make 18. An unread number is written as "nan",
            // not left blank, so the count holds; the numbers themselves are not checked.
            return fields.size() == 18 && fields[0] == "File" && ReadsAsIndex(fields[1], run);
        case ReportFormat::Tsv:
            // The result can be ignored, as without quoting SplitFields cannot fail.
            SplitFields(line, '\t', false, fields);
            return fields.size() == 18 && ReadsAsIndex(fields[0], run);
        case ReportFormat::Csv:
            return SplitFields(line, ',', true, fields) && fields.size() == 18 &&
                   ReadsAsIndex(fields[0], run);
        case ReportFormat::Long:
            if (!SplitFields(line, ',', true, fields) || fields.size() != 5 ||
                !ReadsAsIndex(fields[0], run))
                return false;
            // A view into fields, good until the next line is split.
            peak = fields[1];
            return peak.empty() || (peak.size() == 1 && peak[0] >= '1' && peak[0] <= '8');
        case ReportFormat::Xlsx: // has no text rows
            return false;
        }
        return false;
    }

    // A long table's row of a peak: the peaks of a run come in order, 1 to 8.
    std::string TakePeak(std::int64_t run, std::string_view peak, std::int64_t lineNumber) {
        // With two peaks of run 7 taken, peaksTaken is 2 and the row must be peak '3' of run 7.
        const char wanted = static_cast<char>('1' + peaksTaken);
        if (run != next || peak.size() != 1 || peak[0] != wanted)
            return "line " + std::to_string(lineNumber) + " is not peak " + std::string(1, wanted) +
                   " of run " + std::to_string(next);
        // The eighth peak completes the run: only now is it counted, and the zero makes Whole()
        // true again.
        if (++peaksTaken == 8) {
            peaksTaken = 0;
            ++next;
            ++runs;
        }
        return "";
    }

    std::string AnotherRun(std::int64_t run, std::int64_t lineNumber) const {
        const std::string where =
            "line " + std::to_string(lineNumber) + " is the row of run " + std::to_string(run);
        // For the range 1 to 50, run 51 lies beyond END; run 12 where 9 is due points to another
        // range.
        if (run > end)
            return "holds rows beyond END " + std::to_string(end) + ": " + where;
        return "holds another range's rows: " + where + ", not of run " + std::to_string(next);
    }

    ReportFormat format;
    // 64 bits wide, so that stepping past an end of INT_MAX does not overflow.
    std::int64_t next;
    std::int64_t end;
    std::int64_t runs = 0;
    int peaksTaken = 0; // of the run being read, in a long table
    std::vector<std::string> fields;
};

// The range that a fixed-width report's title block names: "1 to 50"; "another range" when it
// names none that reads.
std::string RangeNamed(std::string_view start) {
    std::string range;
    for (const std::string_view label : {"Start File Index:", "End File Index:"}) {
        const std::size_t at = start.find(label);
        if (at == std::string_view::npos)
            return "another range";
        const std::size_t from = start.find_first_not_of(' ', at + label.size());
        // Stops at CR or LF, so the index reads alike with either line end. If neither follows, to
        // is npos and substr runs to the end of start.
        const std::size_t to = start.find_first_of("\r\n", from);
        std::int64_t index = 0;
        if (from == std::string_view::npos || !ReadsAsIndex(start.substr(from, to - from), index))
            return "another range";
        range += (range.empty() ? "" : " to ") + std::to_string(index);
    }
    return range;
}

// Why a file whose start is not the head wanted is not kept.
std::string HeadRefusal(std::string_view start, ReportFormat format, int startIndex, int endIndex) {
    const std::string wanted = HeadInFile(format, startIndex, endIndex);
    // True when the file stops inside the right head; the caller has already dealt with an empty
    // one.
    if (wanted.starts_with(start))
        return "ends within its head, cut short";
    for (const ReportFormat other : kFormats)
        if (start.starts_with(FirstLineOf(other)))
            return other == format
                       ? "is the report of " + RangeNamed(start) + ", not of " +
                             std::to_string(startIndex) + " to " + std::to_string(endIndex)
                       : "is a " + FormatName(other) + " report, not a " + FormatName(format) +
                             " one";
    return BeginsAsReport(start) ? "is a peak report of an earlier form"
                                 : "exists and is not a peak report";
}

} // namespace

std::string FormatName(ReportFormat format) {
    switch (format) {
    case ReportFormat::Fixed:
        return "fixed-width";
    case ReportFormat::Csv:
        return "CSV";
    case ReportFormat::Tsv:
        return "TSV";
    case ReportFormat::Long:
        return "long CSV";
    case ReportFormat::Xlsx:
        return "workbook";
    }
    return "";
}

KeptReport ReadKeptReport(TOutputFile& report, ReportFormat format, int startIndex, int endIndex) {
    const std::string head = HeadInFile(format, startIndex, endIndex);
    std::string start(2 * head.size(), '\0');
    const std::ptrdiff_t got = report.ReadAt(0, start.data(), start.size());
    if (got < 0)
        return {0, 0, "cannot be read to tell what it holds (" + report.Why() + ")"};
    start.resize(static_cast<std::size_t>(got));
    // No rows, no bytes and no refusal: the file may be used, but its head is still to be written.
    if (start.empty())
        return {};
    // In the fixed-width report this compares the range too. A table's head names no range, so
    // there only the row indexes show a wrong one.
    if (!start.starts_with(head))
        return {0, 0, HeadRefusal(start, format, startIndex, endIndex)};
    const std::string_view lineEnd = LineEndInFile(format);
    RowChecker rows(format, startIndex, endIndex);
    // Rows are read from the head's end, so bytes that the first read took beyond it are read
    // again.
    std::uint64_t offset = head.size();
    // Counts the lines finished so far, 6 after a fixed-width head and 1 after a table's; messages
    // about an unfinished line therefore add 1.
    std::int64_t lineNumber = static_cast<std::int64_t>(std::count(head.begin(), head.end(), '\n'));
    std::string pending; // the line being read
    std::string chunk(kChunk, '\0');
    for (;;) {
        const std::ptrdiff_t read = report.ReadAt(offset, chunk.data(), chunk.size());
        if (read < 0)
            return {0, 0, "cannot be read to tell what it holds (" + report.Why() + ")"};
        if (read == 0)
            break;
        offset += static_cast<std::uint64_t>(read);
        // pending outlives the chunk, so a row, or its CR LF, may be split between two reads.
        for (const char c : std::string_view(chunk.data(), static_cast<std::size_t>(read))) {
            pending += c;
            if (c != '\n') {
                if (pending.size() > kLongestRow)
                    return {0, 0, "line " + std::to_string(lineNumber + 1) + " is not a row"};
                continue;
            }
            ++lineNumber;
            if (!pending.ends_with(lineEnd))
                return {0, 0,
                        "line " + std::to_string(lineNumber) + " ends otherwise than " +
                            FormatName(format) + " rows do"};
            pending.resize(pending.size() - lineEnd.size());
            if (const std::string why = rows.Take(pending, lineNumber); !why.empty())
                return {0, 0, why};
            pending.clear();
        }
    }
    // Either the last line lacks its line end, or a long table stops within a run, say after five
    // of its eight peaks.
    if (!pending.empty() || !rows.Whole())
        return {0, 0, "ends on a row cut short (line " + std::to_string(lineNumber + 1) + ")"};
    // Each byte after the head belonged to a whole row, so offset is the file's length and also
    // where the next row goes. A file with a head alone gives 0 rows.
    return {rows.Runs(), offset, ""};
}

void ReadKeptRuns(int startIndex, std::int64_t rows,
                  const std::function<void(std::int64_t index, const PeakNumbers& values)>& run) {
    TTextReader reader;
    RunFileRead read;
    // The sum is taken in 64 bits, as a range that ends at INT_MAX would overflow int; each index
    // below it still fits the cast.
    for (std::int64_t index = startIndex; index < std::int64_t{startIndex} + rows; ++index) {
        ReadRunFile(reader, RunFileName(static_cast<int>(index)), std::nullopt,
                    NumberStyle::Shortest, read);
        // The values come from the run files, since a fixed-width report keeps six digits only.
        // They are NaN where nothing could be read, and the next pass overwrites them, so run must
        // copy what it keeps.
        run(index, read.values);
    }
}
