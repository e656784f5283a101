// Reading one run file. Checks that the line-counting reader gives exactly the numbers that
// plain stream extraction gives, and that the report keeps its shape: the title block, the
// header row and one row of sixteen 20-column number fields in the stream's number text.
#include "Corvell/Data.h"
#include "Corvell/PeakReader.h"
#include "FuzzFolder.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <regex>
#include <sstream>

namespace {

// The numbers as the stream reads them: a failed read and every later one give NaN.
PeakNumbers ReferenceNumbers(const std::string& bytes) {
    PeakNumbers numbers;
    numbers.fill(std::numeric_limits<double>::quiet_NaN());
    std::istringstream in(bytes);
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    for (std::size_t peak = 0; peak < kPeakLines; ++peak) {
        double first = 0, second = 0, third = 0;
        if (!(in >> first))
            break;
        if (!(in >> second))
            break;
        numbers[2 * peak] = second;
        if (!(in >> third))
            break;
        numbers[2 * peak + 1] = third;
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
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
    for (int field = 0; field < 16; ++field)
        if (!std::regex_match(row.substr(21 + 20 * field, 20), number))
            Finding("number text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnterFuzzFolder();
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    std::istringstream in(bytes);
    PeakNumbers numbers;
    const PeakReadError error = ReadPeakNumbers(in, numbers);
    const PeakNumbers reference = ReferenceNumbers(bytes);
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (!Same(numbers[i], reference[i]))
            Finding("numbers differ from stream extraction");
    if (error.message.empty() != !std::isnan(reference.back()))
        Finding("problem reported for a complete file, or none for an incomplete one");

    WriteBytes("1.txt", bytes);
    TDataStore store;
    if (!store.Tabulate(1, 1, "report.txt"))
        Finding("report not written");
    CheckReport(ReadBytes("report.txt"));
    return 0;
}
