#pragma once

// A plain reference for the text reader, written apart from it: the whole file decoded at once,
// split into lines, and each line's tokens found with the whole line in view, as the reader's
// header describes them. The fuzz targets compare the reader, read a chunk at a time, with it.
#include "Text/Utf16.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace reference {

enum class Problem { None, CommasAndSemicolons, BlanksAndSemicolons };

struct Token {
    std::string text; // its first 256 characters
    std::size_t length = 0;
    std::int64_t line = 0;
    Problem problem = Problem::None;
    bool operator==(const Token&) const = default;
};

struct Text {
    bool opened = true;             // false when it looks like UTF-16 without its mark
    std::vector<std::string> lines; // the decoded text between line ends
    std::string broken;             // why the text broke off, as the reader says it
};

constexpr std::size_t kLongest = 256;

inline void PutUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The UTF-16 after a byte-order mark as UTF-8, up to the first unit that is not valid.
inline std::string FromUtf16(const std::string& bytes, bool little, std::string& broken) {
    std::string text;
    const auto unitAt = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return little ? char32_t{second} << 8 | first : char32_t{first} << 8 | second;
    };
    std::size_t at = 2;
    for (; at + 1 < bytes.size(); at += 2) {
        const char32_t unit = unitAt(at);
        if (unit >= 0xDC00 && unit < 0xE000)
            return broken = "a lone surrogate", text;
        if (unit < 0xD800 || unit >= 0xE000) {
            PutUtf8(unit, text);
            continue;
        }
        if (at + 3 >= bytes.size())
            return broken = "a lone surrogate", text;
        const char32_t low = unitAt(at + 2);
        if (low < 0xDC00 || low >= 0xE000)
            return broken = "a lone surrogate", text;
        PutUtf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), text);
        at += 2;
    }
    if (at < bytes.size())
        broken = "an odd number of bytes";
    return text;
}

inline Text Decode(std::string bytes) {
    Text decoded;
    std::string text;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        text = FromUtf16(bytes, bytes[0] == '\xFF', decoded.broken);
        if (!decoded.broken.empty())
            decoded.broken = "is not valid UTF-16: " + decoded.broken;
    } else if (LooksLikeUtf16WithoutMark(bytes)) {
        decoded.opened = false;
        return decoded;
    } else {
        text = bytes.substr(0, bytes.find('\x1A'));
        if (text.starts_with("\xEF\xBB\xBF"))
            text.erase(0, 3);
    }
    decoded.lines.emplace_back();
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\r' && text[at] != '\n') {
            decoded.lines.back() += text[at];
            continue;
        }
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
        decoded.lines.emplace_back();
    }
    return decoded;
}

inline bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline void DecimalCommaToStop(std::string& text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos || text.find_first_of(",.", comma + 1) != std::string::npos ||
        text.find('.') != std::string::npos)
        return;
    const auto digit = [&text](std::size_t at) {
        return at < text.size() && text[at] >= '0' && text[at] <= '9';
    };
    if ((comma > 0 && digit(comma - 1)) || digit(comma + 1))
        text[comma] = '.';
}

// Which lines with tabs are read as tab-separated: those that, split at their tabs, give
// fields fields (or more, where moreFields), the first fields of them in the characters of
// numbers alone where numbers.
struct TabLines {
    std::size_t fields = 0; // 0: none
    bool moreFields = false;
    bool numbers = false;
};

// The tokens of one line, numbered line, split at its tabs or as its first separator says.
inline std::vector<Token> SplitLine(const std::string& s, std::int64_t line, bool tabs) {
    enum class Separator { Unknown, Blanks, Comma, Semicolon, Tabs };
    Separator separator = tabs ? Separator::Tabs : Separator::Unknown;
    std::vector<Token> tokens;
    Problem problem = Problem::None;
    bool fieldDue = tabs; // a tab that starts the line follows an empty field
    const auto blank = [tabs](char c) { return IsSpace(c) && !(tabs && c == '\t'); };
    std::size_t at = 0;
    const auto onlyLeft = [&](const char* chars) {
        return s.find_first_not_of(std::string(chars) + " \t", at) == std::string::npos;
    };
    const auto stops = [&](char c) {
        switch (separator) {
        case Separator::Unknown:
            return IsSpace(c) || c == ',' || c == ';';
        case Separator::Blanks:
            return IsSpace(c);
        case Separator::Comma:
            return c == ',';
        case Separator::Tabs:
            return c == '\t';
        case Separator::Semicolon:
            break;
        }
        return c == ';';
    };
    for (;;) {
        while (at < s.size() && blank(s[at]))
            ++at;
        if (at == s.size())
            return tokens;
        const char mark = tabs ? '\t' : separator == Separator::Comma ? ',' : ';';
        if (fieldDue && s[at] == mark) {
            if (onlyLeft(std::string(1, mark).c_str()))
                return tokens;
            tokens.push_back({"", 0, line, problem});
            ++at;
            continue;
        }
        if (!fieldDue && separator == Separator::Unknown && (s[at] == ',' || s[at] == ';') &&
            onlyLeft(",;"))
            return tokens;
        std::string whole;
        bool unquotedToo = true;
        if (s[at] == '"') {
            unquotedToo = false;
            for (++at; at < s.size();) {
                if (s[at] != '"') {
                    whole += s[at++];
                } else if (at + 1 < s.size() && s[at + 1] == '"') {
                    whole += '"';
                    at += 2;
                } else {
                    ++at;
                    unquotedToo = true;
                    break;
                }
            }
        }
        while (unquotedToo && at < s.size() && !stops(s[at]))
            whole += s[at++];
        Token token{whole.substr(0, kLongest), whole.size(), line, Problem::None};
        if (separator == Separator::Comma || separator == Separator::Semicolon || tabs) {
            while (!token.text.empty() && (token.text.back() == ' ' || token.text.back() == '\t'))
                token.text.pop_back();
            if (separator == Separator::Comma && token.text.find(';') != std::string::npos)
                problem = Problem::CommasAndSemicolons;
        } else if (separator == Separator::Blanks && token.text.find(';') != std::string::npos) {
            problem = Problem::BlanksAndSemicolons;
        }
        if (separator != Separator::Blanks)
            while (at < s.size() && blank(s[at]))
                ++at;
        const int next = at < s.size() ? static_cast<unsigned char>(s[at]) : -1;
        if (separator == Separator::Unknown && next != -1)
            separator = next == ','   ? Separator::Comma
                        : next == ';' ? Separator::Semicolon
                                      : Separator::Blanks;
        if ((next == ',' && separator == Separator::Comma) ||
            (next == ';' && separator == Separator::Semicolon) || (next == '\t' && tabs)) {
            ++at;
            fieldDue = true;
        } else if (next == ';' && separator == Separator::Blanks) {
            problem = Problem::BlanksAndSemicolons;
        }
        if (separator == Separator::Semicolon)
            DecimalCommaToStop(token.text);
        token.problem = problem;
        tokens.push_back(token);
    }
}

inline bool InNumberCharacters(const Token& token) {
    return token.length <= kLongest && !token.text.empty() &&
           token.text.find_first_not_of("0123456789+-.,eE") == std::string::npos &&
           token.text.find_first_of("0123456789") != std::string::npos;
}

// The tokens of one line, numbered line: its fields between tabs where tabLines says it is
// tab-separated, else as its first separator says.
inline std::vector<Token> LineTokens(const std::string& s, std::int64_t line,
                                     const TabLines& tabLines = {}) {
    if (tabLines.fields == 0 || s.find('\t') == std::string::npos)
        return SplitLine(s, line, false);
    std::vector<Token> fields = SplitLine(s, line, true);
    bool tabSeparated =
        tabLines.moreFields ? fields.size() >= tabLines.fields : fields.size() == tabLines.fields;
    for (std::size_t field = 0; tabSeparated && tabLines.numbers && field < tabLines.fields;
         ++field)
        tabSeparated = InNumberCharacters(fields[field]);
    return tabSeparated ? fields : SplitLine(s, line, false);
}

// Every token of the text, line after line.
inline std::vector<Token> AllTokens(const Text& text, const TabLines& tabLines = {}) {
    std::vector<Token> tokens;
    for (std::size_t line = 0; line < text.lines.size(); ++line)
        for (Token& token :
             LineTokens(text.lines[line], static_cast<std::int64_t>(line) + 1, tabLines))
            tokens.push_back(std::move(token));
    return tokens;
}

} // namespace reference
