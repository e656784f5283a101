#include "PeakReader.h"

#include "NumberToken.h"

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

std::string NotANumber(int peakLine, const std::string& token, TokenNumber kind) {
    std::string message = "peak line " + std::to_string(peakLine) + ": \"" +
                          Printable(token.substr(0, 40)) + "\" is not a number";
    if (kind == TokenNumber::OutOfRange)
        message += " (out of range)";
    else if (token.find(',') != std::string::npos)
        message += " (a decimal comma? numbers need a full stop)";
    return message;
}

// Reads white-space-separated tokens one after another, counting the lines it passes. The
// buffer throws on a read error.
class TokenReader {
  public:
    explicit TokenReader(std::streambuf& input) : buffer(input) {}

    void SkipLine() {
        int c = buffer.sgetc();
        while (c != std::char_traits<char>::eof() && c != '\n')
            c = buffer.snextc();
        if (c == '\n') {
            buffer.sbumpc();
            ++line;
        }
    }

    // The next token, after white space; false at the end of the input.
    bool Next(std::string& token) {
        int c = buffer.sgetc();
        for (; IsSpace(c); c = buffer.snextc())
            if (c == '\n')
                ++line;
        if (c == std::char_traits<char>::eof())
            return false;
        token.clear();
        do {
            token.push_back(static_cast<char>(c));
            c = buffer.snextc();
        } while (c != std::char_traits<char>::eof() && !IsSpace(c));
        return true;
    }

    int Line() const { return line; }

  private:
    std::streambuf& buffer;
    int line = 1;
};

} // namespace

void ReadPeakNumbers(std::istream& in, PeakNumbers& numbers, const PeakErrorHandler& report) {
    numbers.fill(std::numeric_limits<double>::quiet_NaN());
    TokenReader reader(*in.rdbuf());
    std::string token;
    int peakLine = 1;
    try {
        reader.SkipLine();
        for (std::size_t peak = 0; peak < kPeakLines; ++peak, ++peakLine) {
            for (std::size_t item = 0; item < 3; ++item) {
                if (!reader.Next(token))
                    return report(
                        {0, "ends before peak line " + std::to_string(peakLine) + " is complete"});
                double value = 0;
                const TokenNumber kind = ParseNumberToken(token, value);
                if (kind != TokenNumber::Number)
                    report({reader.Line(), NotANumber(peakLine, token, kind)});
                else if (item > 0)
                    numbers[2 * peak + item - 1] = value;
            }
            reader.SkipLine();
        }
    } catch (const std::ios_base::failure&) {
        report({0, "could not be read"});
    }
}
