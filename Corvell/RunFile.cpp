#include "RunFile.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Puts the numbers into texts in style. to_chars is defined to give the text of the stream's
// insertion, at a fraction of the cost, and without a precision the shortest text that reads
// back as the same double.
void FormatNumbers(const PeakNumbers& numbers, NumberStyle style, NumberTexts& texts) {
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        char* const text = texts.texts[i].data();
        char* const room = text + NumberTexts::kSlot;
        const double number = numbers[i];
        char* end = text;
        if (style == NumberStyle::Report)
            end = std::to_chars(text, room, number, std::chars_format::general, 6).ptr;
        else if (!std::isnan(number))
            end = std::to_chars(text, room, number).ptr;
        texts.lengths[i] = static_cast<std::uint8_t>(end - text);
    }
}

// Reads the numbers of the run file called name, its problems into read.
void ReadNumbers(TTextReader& reader, const std::string& name,
                 const std::optional<FileIdentity>& report, PeakNumbers& numbers,
                 RunFileRead& read) {
    const TTextReader::Opening opening = reader.Open(name);
    if (opening == TTextReader::Opening::Folder)
        return read.problems.push_back({name, 0, "is a folder, not a run file"});
    if (opening != TTextReader::Opening::Opened) {
        read.missing = reader.NotFound();
        return read.problems.push_back({name, 0, reader.OpeningProblem(opening)});
    }
    if (report && reader.Identity() == *report)
        return read.problems.push_back({name, 0, "is the report itself; not read"});
    ReadPeakNumbers(reader, numbers, [&](const PeakReadError& error) {
        read.problems.push_back({name, error.line, error.message});
    });
}

} // namespace

void ReadRunFile(TTextReader& reader, const std::string& name,
                 const std::optional<FileIdentity>& report, NumberStyle style, RunFileRead& read) {
    read.problems.clear();
    read.missing = false;
    PeakNumbers numbers;
    numbers.fill(std::numeric_limits<double>::quiet_NaN());
    ReadNumbers(reader, name, report, numbers, read);
    reader.Close();
    FormatNumbers(numbers, style, read.numbers);
    read.values = numbers;
}
