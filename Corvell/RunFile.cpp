#include "RunFile.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

// Puts the numbers into fields as a report row shows them. to_chars is defined to give the
// text of the stream's insertion, at a fraction of the cost.
void FormatNumbers(const PeakNumbers& numbers, NumberFields& fields) {
    char* field = fields.data();
    for (double number : numbers) {
        char text[32];
        const char* const end =
            std::to_chars(text, text + sizeof text, number, std::chars_format::general, 6).ptr;
        const auto length = static_cast<std::size_t>(end - text);
        std::fill_n(field, kNumberWidth - length, ' ');
        std::copy(static_cast<const char*>(text), end, field + kNumberWidth - length);
        field += kNumberWidth;
    }
}

// Reads the numbers of the run file called name, its problems into read.
void ReadNumbers(TTextReader& reader, const std::string& name,
                 const std::optional<FileIdentity>& report, PeakNumbers& numbers,
                 RunFileRead& read) {
    const TTextReader::Opening opening = reader.Open(name);
    if (opening == TTextReader::Opening::Folder)
        return read.problems.push_back({name, 0, "is a folder, not a run file"});
    if (opening != TTextReader::Opening::Opened)
        return read.problems.push_back({name, 0, reader.OpeningProblem(opening)});
    if (report && reader.Identity() == *report)
        return read.problems.push_back({name, 0, "is the report itself; not read"});
    ReadPeakNumbers(reader, numbers, [&](const PeakReadError& error) {
        read.problems.push_back({name, error.line, error.message});
    });
}

} // namespace

void ReadRunFile(TTextReader& reader, const std::string& name,
                 const std::optional<FileIdentity>& report, RunFileRead& read) {
    read.problems.clear();
    PeakNumbers numbers;
    numbers.fill(std::numeric_limits<double>::quiet_NaN());
    ReadNumbers(reader, name, report, numbers, read);
    reader.Close();
    FormatNumbers(numbers, read.numbers);
}
