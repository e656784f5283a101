// Reading one run file. Checks that the reader, reading a few bytes at a time, gives exactly the
// numbers, and the count of problems, of a plain reference: the file decoded whole and split
// into lines by the reference reader, each peak line's first three
// white-space-separated tokens read by the stream, each a number when the stream's extraction
// of a double reads it whole and in range. Checks too that the report keeps its shape: the title
// block, the header row and one row of sixteen 20-column number fields in the stream's number
// text.
#include "Corvell/Data.h"
#include "Corvell/PeakReader.h"
#include "FuzzFolder.h"
#include "ReferenceReader.h"

#include <cmath>
#include <limits>
#include <regex>
#include <sstream>
#include <vector>

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Whether the stream reads token whole as a double in range; a value that underflows to zero
// is out of range too, and so is a token longer than the reader keeps.
bool WholeNumber(const std::string& token, double& value) {
    if (token.size() > TTextReader::kLongestToken)
        return false;
    std::istringstream in(token);
    if (!(in >> value) || in.peek() != std::char_traits<char>::eof())
        return false;
    const std::size_t mantissaEnd = token.find_first_of("eE");
    const bool zeroDigits =
        token.substr(0, mantissaEnd).find_first_of("123456789") == std::string::npos;
    return value != 0 || zeroDigits;
}

// A line read as a peak line by the reference.
struct ReferenceLine {
    std::size_t tokens = 0;
    std::size_t notNumbers = 0;
    double values[3] = {kNan, kNan, kNan};
    bool ReadsAsPeakLine() const { return tokens == 3 && notNumbers == 0; }
};

ReferenceLine ReadLine(const std::string& text) {
    ReferenceLine line;
    std::istringstream in(text);
    for (std::string token; line.tokens < 3 && in >> token; ++line.tokens)
        if (!WholeNumber(token, line.values[line.tokens]))
            ++line.notNumbers, line.values[line.tokens] = kNan;
    return line;
}

// The numbers as the reference reads them; problems counts the tokens that are not numbers,
// the lines too short, a lost header line and a file that ends early.
PeakNumbers ReferenceNumbers(const std::vector<std::string>& lines, std::size_t& problems) {
    const ReferenceLine header = ReadLine(lines[0]);
    std::vector<ReferenceLine> peaks;
    for (std::size_t at = 1; at < lines.size() && peaks.size() < kPeakLines; ++at)
        if (const ReferenceLine line = ReadLine(lines[at]); line.tokens > 0)
            peaks.push_back(line);
    problems = 0;
    if (header.ReadsAsPeakLine() &&
        (peaks.size() == kPeakLines - 1 ||
         (peaks.size() == kPeakLines && !peaks.back().ReadsAsPeakLine()))) {
        ++problems;
        peaks.insert(peaks.begin(), header);
        peaks.resize(kPeakLines);
    }
    PeakNumbers numbers;
    numbers.fill(kNan);
    for (std::size_t peak = 0; peak < peaks.size(); ++peak) {
        problems += peaks[peak].notNumbers + (peaks[peak].tokens < 3 ? 1 : 0);
        numbers[2 * peak] = peaks[peak].values[1];
        numbers[2 * peak + 1] = peaks[peak].values[2];
    }
    if (peaks.size() < kPeakLines)
        ++problems;
    return numbers;
}

bool Same(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

void CheckReport(const std::string& report) {
    const std::string title = "*****     Output HPLC Data      *****\n\nStart File Index:   1\n"
                              "End File Index:     1\n\n";
    if (report.compare(0, title.size(), title) != 0)
        Finding("title block");
    const std::size_t headerEnd = report.find('\n', title.size());
    if (headerEnd == std::string::npos || headerEnd - title.size() != 332)
        Finding("header row");
    const std::string row = report.substr(headerEnd + 1);
    if (row.size() != 21 + 16 * 20 + 1 || row.compare(0, 21, "               File 1") != 0 ||
        row.back() != '\n')
        Finding("row shape");
    static const std::regex number(" {7,}(nan|-?[0-9]+(\\.[0-9]+)?(e[+-][0-9]{2,3})?)");
    for (std::size_t field = 0; field < 16; ++field)
        if (!std::regex_match(row.substr(21 + 20 * field, 20), number))
            Finding("number text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnterFuzzFolder();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    WriteBytes("1.txt", bytes);

    TDataStore store;
    std::size_t fileProblems = 0;
    store.SetProblemHandler([&fileProblems](const Problem&) { ++fileProblems; });
    if (!store.Tabulate(1, 1, "report.txt"))
        Finding("report not written");
    CheckReport(ReadBytes("report.txt"));
    // The reference reads a file of fields separated by blanks, as the reader reads it: lines of
    // white-space-separated tokens, decoded as the plain reference reader decodes them. One
    // with commas, semicolons or quotes is read field by field, as the stream does not; one
    // that breaks off gives no number at all.
    const reference::Text text = reference::Decode(bytes);
    if (!text.opened || !text.broken.empty())
        return 0;
    for (const std::string& line : text.lines)
        if (line.find_first_of(",;\"") != std::string::npos)
            return 0;

    TTextReader reader(1 + size % 61); // chunks of a few bytes: the file is larger than many
    if (reader.Open("1.txt") != TTextReader::Opening::Opened)
        Finding("run file not opened");
    PeakNumbers numbers;
    std::size_t problems = 0;
    ReadPeakNumbers(reader, numbers, [&problems](const PeakReadError&) { ++problems; });
    std::size_t referenceProblems = 0;
    const PeakNumbers reference = ReferenceNumbers(text.lines, referenceProblems);
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (!Same(numbers[i], reference[i]))
            Finding("numbers differ from the reference");
    if (problems != referenceProblems)
        Finding("problems counted differently from the reference");
    if (fileProblems != problems)
        Finding("the tabulation's problems differ from the reader's");
    return 0;
}
