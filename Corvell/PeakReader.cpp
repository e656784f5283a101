#include "PeakReader.h"

#include <cstdio>
#include <limits>

namespace {

// The text with its control characters written as \xNN, so that a message stays on its line.
std::string Printable(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            shown += c;
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        shown += escaped;
    }
    return shown;
}

bool IsSpace(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads numbers one after another, counting the lines it passes.
class PeakLineReader {
  public:
    explicit PeakLineReader(std::istream& in) : in(in) {}

    void SkipLine() {
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        if (!in.eof())
            ++line;
    }

    // Reads the next number into number; on failure number keeps its value.
    bool ReadNumber(double& number) {
        SkipSpace();
        double value = 0;
        if (!(in >> value)) {
            outOfRange = value == std::numeric_limits<double>::max() ||
                         value == std::numeric_limits<double>::lowest();
            return false;
        }
        number = value;
        return true;
    }

    // Why the last ReadNumber failed; peakLine counts from 1.
    PeakReadError Failure(int peakLine) {
        const std::string where = "peak line " + std::to_string(peakLine);
        if (in.bad())
            return {0, "could not be read"};
        if (in.eof())
            return {0, "ends before " + where + " is complete"};
        if (outOfRange)
            return {line, where + ": a number is out of range"};
        in.clear();
        std::string text;
        in >> text;
        std::string message = where + ": \"" + Printable(text.substr(0, 40)) + "\" is not a number";
        if (text.find(',') != std::string::npos)
            message += " (a decimal comma? numbers need a full stop)";
        return {line, message};
    }

  private:
    // Passes over white space as the extraction would, counting line ends. A read error marks
    // the stream bad, as the stream's own reads do.
    void SkipSpace() {
        if (!in)
            return;
        std::streambuf& buffer = *in.rdbuf();
        try {
            for (int c = buffer.sgetc(); IsSpace(c); c = buffer.snextc())
                if (c == '\n')
                    ++line;
        } catch (const std::ios_base::failure&) {
            in.setstate(std::ios_base::badbit);
        }
    }

    std::istream& in;
    int line = 1;
    bool outOfRange = false;
};

} // namespace

PeakReadError ReadPeakNumbers(std::istream& in, PeakNumbers& numbers) {
    numbers.fill(std::numeric_limits<double>::quiet_NaN());
    PeakLineReader reader(in);
    reader.SkipLine();
    double first = 0;
    for (std::size_t peak = 0; peak < kPeakLines; ++peak) {
        if (!reader.ReadNumber(first) || !reader.ReadNumber(numbers[2 * peak]) ||
            !reader.ReadNumber(numbers[2 * peak + 1]))
            return reader.Failure(static_cast<int>(peak) + 1);
        reader.SkipLine();
    }
    return {};
}
