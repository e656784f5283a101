#include "PeakReader.h"

#include "Text/Numbers.h"
#include "Text/SpreadsheetNumbers.h"

#include <limits>
#include <optional>

namespace {

constexpr std::size_t kItems = 3; // the numbers of a peak line that are read; the first is dropped
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
const char* const kOrdinals[kItems] = {"first", "second", "third"};

// Why token is not a number.
std::string NotANumber(const TTextReader::Token& token, Conversion why) {
    std::string message = QuotedWord(token.text, token.TooLong()) + " " +
                          NotANumberOnItsLine(token.text, token.TooLong(), token.decimalMark);
    if (why == Conversion::OutOfRange) // a word of a number's form: nothing else to say
        message += " (out of range)";
    return message;
}

// One line read as a peak line: its first three tokens as numbers, and what was wrong with them.
struct PeakLine {
    std::int64_t line = 0;
    std::size_t tokens = 0; // how many of the three the line holds
    std::array<double, kItems> values{kNan, kNan, kNan};
    std::array<std::string, kItems> notNumbers; // why each token is not a number, if it is not
    const char* separatorProblem = nullptr;     // why its fields cannot be told apart, if not

    bool ReadsAsPeakLine() const {
        for (const std::string& why : notNumbers)
            if (!why.empty())
                return false;
        return tokens == kItems && !separatorProblem;
    }
};

PeakLine ReadLine(TTextReader& reader, TTextReader::Token& token) {
    PeakLine peak;
    peak.line = reader.Line();
    for (; peak.tokens < kItems && reader.NextOnLine(token); ++peak.tokens) {
        if (token.separatorProblem)
            peak.separatorProblem = token.separatorProblem;
        double value = 0;
        const Conversion conversion = token.TooLong()
                                          ? Conversion::WrongForm
                                          : ReadNumber(token.text, token.decimalMark, value);
        if (conversion == Conversion::Done)
            peak.values[peak.tokens] = value;
        else
            peak.notNumbers[peak.tokens] = NotANumber(token, conversion);
    }
    reader.SkipLine();
    return peak;
}

// The next line that holds anything, read as a peak line; blank lines are passed over.
std::optional<PeakLine> NextPeakLine(TTextReader& reader, TTextReader::Token& token) {
    while (!reader.AtEnd()) {
        PeakLine peak = ReadLine(reader, token);
        if (peak.tokens > 0)
            return peak;
    }
    return std::nullopt;
}

std::string ShortLine(std::size_t peakLine, std::size_t tokens) {
    std::string message = "peak line " + std::to_string(peakLine) + " ends after its " +
                          kOrdinals[tokens - 1] + " number; its ";
    return message + (tokens == 1 ? "second and third are missing" : "third is missing");
}

// Hands on what is wrong with peak line peakLine and puts its numbers into numbers.
void TakePeakLine(const PeakLine& peak, std::size_t peakLine, PeakNumbers& numbers,
                  const PeakErrorHandler& report) {
    if (peak.separatorProblem) // its numbers may be any of its fields: none is taken
        return report(
            {peak.line, "peak line " + std::to_string(peakLine) + " " + peak.separatorProblem});
    for (const std::string& why : peak.notNumbers)
        if (!why.empty())
            report({peak.line, "peak line " + std::to_string(peakLine) + ": " + why});
    if (peak.tokens < kItems)
        report({peak.line, ShortLine(peakLine, peak.tokens)});
    numbers[2 * (peakLine - 1)] = peak.values[1];
    numbers[2 * (peakLine - 1) + 1] = peak.values[2];
}

} // namespace

void ReadPeakNumbers(TTextReader& reader, PeakNumbers& numbers, const PeakErrorHandler& report) {
    // A peak line that starts with three numbers between tabs is tab-separated; its tokens are
    // those of the line read with tabs as blanks, but its decimal mark is its numbers'.
    reader.ReadTabSeparated({kItems, true, true});
    numbers.fill(kNan);
    TTextReader::Token token;
    const PeakLine header = ReadLine(reader, token);
    std::array<PeakLine, kPeakLines> lines;
    std::size_t count = 0;
    for (std::optional<PeakLine> peak; count < kPeakLines && (peak = NextPeakLine(reader, token));)
        lines[count++] = std::move(*peak);
    // Text that breaks off (broken UTF-16, a read error) gives no number at all.
    if (!reader.Broken().empty())
        return report({reader.BrokenLine(), reader.Broken()});
    // A lost header line shows as a first line that reads as a peak line while the eighth peak
    // line is missing or is not one: the peaks then start on line 1.
    const bool headerMissing = header.ReadsAsPeakLine() &&
                               (count == kPeakLines - 1 ||
                                (count == kPeakLines && !lines[kPeakLines - 1].ReadsAsPeakLine()));
    std::size_t peakLine = 1;
    if (headerMissing) {
        report({1, "reads as peak line 1; the header line is missing"});
        TakePeakLine(header, peakLine++, numbers, report);
        count = kPeakLines - 1;
    }
    for (std::size_t k = 0; k < count; ++k)
        TakePeakLine(lines[k], peakLine++, numbers, report);
    if (peakLine <= kPeakLines)
        report({0, "ends before peak line " + std::to_string(peakLine)});
}
