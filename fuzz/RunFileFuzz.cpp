// Reading one run file. Checks that the reader gives exactly the numbers, and the count of
// problems, of a plain reference: white-space-separated tokens read by the stream, each a
// number when the stream's extraction of a double reads it whole and in range. Checks too
// that the report keeps its shape: the title block, the header row and one row of sixteen
// 20-column number fields in the stream's number text.
#include "Corvell/Data.h"
#include "Corvell/PeakReader.h"
#include "FuzzFolder.h"
#include "Text/Utf16.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <regex>
#include <sstream>

namespace {

// Whether the stream reads token whole as a double in range; a value that underflows to zero
// is out of range too.
bool WholeNumber(const std::string& token, double& value) {
    std::istringstream in(token);
    if (!(in >> value) || in.peek() != std::char_traits<char>::eof())
        return false;
    const std::size_t mantissaEnd = token.find_first_of("eE");
    const bool zeroDigits =
        token.substr(0, mantissaEnd).find_first_of("123456789") == std::string::npos;
    return value != 0 || zeroDigits;
}

// The numbers as the reference reads them; problems counts the tokens that are not numbers
// and a file that ends early.
PeakNumbers ReferenceNumbers(const std::string& bytes, std::size_t& problems) {
    PeakNumbers numbers;
    numbers.fill(std::numeric_limits<double>::quiet_NaN());
    problems = 0;
    std::istringstream in(bytes);
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    std::string token;
    for (std::size_t peak = 0; peak < kPeakLines; ++peak) {
        for (std::size_t item = 0; item < 3; ++item) {
            if (!(in >> token)) {
                ++problems;
                return numbers;
            }
            double value = 0;
            if (!WholeNumber(token, value))
                ++problems;
            else if (item > 0)
                numbers[2 * peak + item - 1] = value;
        }
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return numbers;
}

bool StartsWithUtf16Mark(const std::string& bytes) {
    return bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0;
}

// Whether the tabulation takes the file for UTF-16 without a mark. A first byte that may begin a
// mark has been taken for the header line's when the mark is looked for.
bool TakenForUnmarkedUtf16(const std::string& bytes) {
    const bool markStart = !bytes.empty() && (bytes[0] == '\xFF' || bytes[0] == '\xFE');
    return LooksLikeUtf16WithoutMark(markStart ? bytes.substr(1) : bytes);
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

    std::istringstream in(bytes);
    PeakNumbers numbers;
    std::size_t problems = 0;
    ReadPeakNumbers(in, numbers, [&problems](const PeakReadError&) { ++problems; });
    std::size_t referenceProblems = 0;
    const PeakNumbers reference = ReferenceNumbers(bytes, referenceProblems);
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (!Same(numbers[i], reference[i]))
            Finding("numbers differ from the reference");
    if (problems != referenceProblems)
        Finding("problems counted differently from the reference");

    WriteBytes("1.txt", bytes);
    TDataStore store;
    std::size_t fileProblems = 0;
    store.SetProblemHandler([&fileProblems](const Problem&) { ++fileProblems; });
    if (!store.Tabulate(1, 1, "report.txt"))
        Finding("report not written");
    CheckReport(ReadBytes("report.txt"));
    // A file in UTF-16, with its mark or without, is read, or refused, before the reader sees it.
    if (StartsWithUtf16Mark(bytes))
        return 0;
    if (TakenForUnmarkedUtf16(bytes) ? fileProblems != 1 : fileProblems != problems)
        Finding("the tabulation's problems differ from the reader's");
    return 0;
}
