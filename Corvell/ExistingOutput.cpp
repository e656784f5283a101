#include "ExistingOutput.h"

#include "ReportFormat.h"
#include "WorkbookReadBack.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>

namespace {

// A report whose first line belongs to no format listed here is taken for NotReport.
constexpr ReportFormat kFormats[] = {ReportFormat::Fixed, ReportFormat::Csv, ReportFormat::Tsv,
                                     ReportFormat::Long};

// Enough of a file's start to hold the longest head, its lines ended with CR LF.
std::size_t StartLength() {
    std::size_t longest = 0;
    for (const ReportFormat format : kFormats)
        longest = std::max(longest, 2 * ReportHead(format, INT_MIN, INT_MIN).size());
    return longest;
}

// The index that follows label in text, as the fixed-width report's title block writes it; 0
// when there is none.
int IndexAfter(std::string_view text, std::string_view label) {
    const std::size_t at = text.find(label);
    int index = 0;
    if (at != std::string_view::npos)
        std::from_chars(text.data() + at + label.size(), text.data() + text.size(), index);
    return index;
}

// The head that a report of format beginning text would have: the range that text names, the
// line ends of its first line.
std::string HeadLike(ReportFormat format, std::string_view text) {
    const std::size_t lineEnd = text.find('\n');
    const bool crLf = lineEnd != std::string_view::npos && lineEnd > 0 && text[lineEnd - 1] == '\r';
    const std::string written = ReportHead(format, IndexAfter(text, "Start File Index:   "),
                                           IndexAfter(text, "End File Index:     "));
    std::string head;
    for (const char c : written) {
        if (c == '\r')
            continue;
        if (c == '\n' && crLf)
            head += '\r';
        head += c;
    }
    return head;
}

// The system's reason as it goes on a sentence: "permission denied".
std::string InSentence(std::string reason) {
    if (reason.size() > 1 && std::isupper(static_cast<unsigned char>(reason[0])) &&
        std::islower(static_cast<unsigned char>(reason[1])))
        reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason;
}

// A table's head as reports were written before the column Problem ended each row.
std::string WithoutProblemColumn(ReportFormat format, std::string head) {
    const std::string column =
        (format == ReportFormat::Tsv ? "\t" : ",") + std::string(kProblemColumn);
    const std::size_t at = head.find(column);
    return at == std::string::npos ? head : head.erase(at, column.size());
}

// Whether report, which begins as a zip archive, is a workbook of ours.
bool OpenedWorkbookOfOurs(TOutputFile& report) {
    const std::optional<std::uint64_t> size = report.Size();
    return size && IsWorkbookOfOurs(
                       [&report](std::uint64_t offset, char* buffer, std::size_t wanted) {
                           return report.ReadAt(offset, buffer, wanted);
                       },
                       *size);
}

} // namespace

std::string ExistingOutputText(const ExistingOutput& existing) {
    if (existing.kind == ExistingOutput::Kind::Unreadable)
        return "exists and cannot be read to tell whether it is a peak report (" +
               InSentence(existing.why) + ")";
    return "exists and is not a peak report";
}

std::string ReplaceQuestion(const std::string& fullPath, const std::string& existing) {
    return fullPath + " " + existing + ". Replace it with the peak report?";
}

bool BeginsAsReport(std::string_view text) {
    return std::any_of(std::begin(kFormats), std::end(kFormats), [text](ReportFormat format) {
        const std::string head = HeadLike(format, text);
        return text.starts_with(head) || (format != ReportFormat::Fixed &&
                                          text.starts_with(WithoutProblemColumn(format, head)));
    });
}

ExistingOutput LookAtExistingOutput(TOutputFile& report) {
    std::string start(StartLength(), '\0');
    const std::ptrdiff_t read = report.ReadStart(start.data(), start.size());
    if (read < 0)
        return {ExistingOutput::Kind::Unreadable, report.Why()};
    start.resize(static_cast<std::size_t>(read));
    if (start.empty() || BeginsAsReport(start) || OpenedWorkbookOfOurs(report))
        return {};
    return {ExistingOutput::Kind::NotReport, {}};
}
