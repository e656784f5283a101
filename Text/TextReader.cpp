#include "TextReader.h"

#include "Utf16.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 16;
// A UTF-16 unit of two bytes gives at most three bytes of UTF-8, a pair of four bytes four.
constexpr std::size_t kDecodedChunk = kChunk / 2 * 3 + 4;
constexpr int kEnd = -1;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr char kCtrlZ = '\x1A';

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

const char* const kCommasAndSemicolons =
    "has both commas and semicolons between its fields, so a comma could be a decimal comma or a "
    "separator; save the file with one kind of separator";
const char* const kBlanksAndSemicolons =
    "has both blanks and semicolons between its fields; save the file with one kind of separator";

// A number's decimal comma as a full stop: "2,551" as "2.551"; other text as it is.
void DecimalCommaToStop(std::string& text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos || text.find_first_of(",.", comma + 1) != std::string::npos ||
        text.find('.') != std::string::npos)
        return;
    const bool digitBefore = comma > 0 && text[comma - 1] >= '0' && text[comma - 1] <= '9';
    const bool digitAfter =
        comma + 1 < text.size() && text[comma + 1] >= '0' && text[comma + 1] <= '9';
    if (digitBefore || digitAfter)
        text[comma] = '.';
}

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}

bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

char* PutUtf8(char32_t c, char* out) {
    auto put = [&out](char32_t value) { *out++ = static_cast<char>(value); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

TTextReader::TTextReader() : raw(kChunk) {}

TTextReader::Opening TTextReader::Open(const std::string& name) {
    encoding = Encoding::Bytes;
    text = raw.data();
    at = size = 0;
    fileEnded = false;
    pendingByte = -1;
    pendingHigh = 0;
    breaking.clear();
    broken.clear();
    brokenLine = 0;
    line = 1;
    separator = Separator::Unknown;
    fieldDue = false;
    lineProblem = nullptr;
    switch (file.Open(name)) {
    case TInputFile::Opening::Opened:
        break;
    case TInputFile::Opening::Unopenable:
        return Opening::Unopenable;
    case TInputFile::Opening::Folder:
        return Opening::Folder;
    case TInputFile::Opening::NotRegularFile:
        return Opening::NotRegularFile;
    }
    std::size_t got = 0;
    if (!ReadChunk(got)) {
        file.Close();
        return Opening::Unreadable;
    }
    const std::string_view start(raw.data(), got);
    if (start.starts_with("\xFF\xFE"))
        encoding = Encoding::Utf16LittleEndian;
    else if (start.starts_with("\xFE\xFF"))
        encoding = Encoding::Utf16BigEndian;
    else if (LooksLikeUtf16WithoutMark(start)) {
        file.Close();
        return Opening::Utf16WithoutMark;
    }
    if (encoding == Encoding::Bytes) {
        TakeBytes(got);
        if (start.starts_with(kUtf8Mark))
            at = std::min(size, kUtf8Mark.size());
    } else {
        Decode(2, got);
    }
    return Opening::Opened;
}

std::string TTextReader::OpeningProblem(Opening opening) const {
    switch (opening) {
    case Opening::Opened:
        break;
    case Opening::Unopenable:
        return "cannot be opened: " + file.Why();
    case Opening::Folder:
        return "is a folder";
    case Opening::NotRegularFile:
        return "is not a regular file";
    case Opening::Utf16WithoutMark:
        return kUtf16WithoutMark;
    case Opening::Unreadable:
        return "could not be read: " + file.Why();
    }
    return {};
}

// Reads the next chunk of the file into raw. False, with the reason kept, on a read error.
bool TTextReader::ReadChunk(std::size_t& got) {
    const std::ptrdiff_t read = file.Read(raw.data(), raw.size());
    if (read < 0)
        return false;
    got = static_cast<std::size_t>(read);
    if (got == 0)
        fileEnded = true;
    return true;
}

// Makes the got bytes of raw the text at hand; a Ctrl-Z ends it there.
void TTextReader::TakeBytes(std::size_t got) {
    const void* const ctrlZ = std::memchr(raw.data(), kCtrlZ, got);
    if (ctrlZ != nullptr) {
        got = static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - raw.data());
        fileEnded = true;
    }
    text = raw.data();
    at = 0;
    size = got;
}

bool TTextReader::Fill() {
    while (at >= size) {
        if (fileEnded) {
            if (!breaking.empty() && broken.empty())
                BreakOff("is not valid UTF-16: " + breaking);
            return false;
        }
        std::size_t got = 0;
        if (!ReadChunk(got)) {
            BreakOff("could not be read: " + file.Why());
            return false;
        }
        if (encoding == Encoding::Bytes)
            TakeBytes(got);
        else
            Decode(0, got);
        if (got == 0 && encoding != Encoding::Bytes && breaking.empty())
            breaking = pendingHigh != 0   ? "a lone surrogate"
                       : pendingByte >= 0 ? "an odd number of bytes"
                                          : "";
    }
    return true;
}

void TTextReader::BreakOff(const std::string& why) {
    broken = why;
    brokenLine = line;
    fileEnded = true;
    at = size = 0;
}

// Decodes the bytes from to to of raw into decoded, a unit split between chunks kept for the
// next. Decoding stops at a lone surrogate: the text before it is read, then it breaks off.
void TTextReader::Decode(std::size_t from, std::size_t to) {
    decoded.resize(kDecodedChunk);
    char* out = decoded.data();
    const bool little = encoding == Encoding::Utf16LittleEndian;
    for (std::size_t k = from; k < to && breaking.empty(); ++k) {
        const auto byte = static_cast<unsigned char>(raw[k]);
        if (pendingByte < 0) {
            pendingByte = byte;
            continue;
        }
        const auto first = static_cast<char32_t>(pendingByte);
        const char32_t unit = little ? (char32_t{byte} << 8 | first) : (first << 8 | byte);
        pendingByte = -1;
        if (pendingHigh != 0 && IsLowSurrogate(unit)) {
            out = PutUtf8(0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00), out);
            pendingHigh = 0;
        } else if (pendingHigh != 0 || IsLowSurrogate(unit)) {
            breaking = "a lone surrogate";
            fileEnded = true;
        } else if (IsHighSurrogate(unit)) {
            pendingHigh = unit;
        } else {
            out = PutUtf8(unit, out);
        }
    }
    text = decoded.data();
    at = 0;
    size = static_cast<std::size_t>(out - decoded.data());
}

int TTextReader::Peek() {
    if (!Available())
        return kEnd;
    const char c = text[at];
    return c == '\r' ? '\n' : static_cast<unsigned char>(c);
}

// Takes the character at hand; a line end of CR LF is taken whole.
void TTextReader::Take() {
    const char c = text[at++];
    if (!IsLineEnd(c))
        return;
    ++line;
    separator = Separator::Unknown;
    fieldDue = false;
    lineProblem = nullptr;
    if (c == '\r' && Available() && text[at] == '\n')
        ++at;
}

void TTextReader::SkipBlanks(bool lineEndsToo) {
    while (Available() && IsSpace(text[at]) && (lineEndsToo || !IsLineEnd(text[at])))
        Take();
}

bool TTextReader::Next(Token& token) {
    for (;;) {
        SkipBlanks(true);
        if (!Available())
            return false;
        bool lineOver = false;
        if (TokenHere(token, lineOver))
            return true;
        if (!lineOver)
            return false;
    }
}

bool TTextReader::NextOnLine(Token& token) {
    SkipBlanks(false);
    if (Peek() == kEnd || Peek() == '\n')
        return false;
    bool lineOver = false;
    return TokenHere(token, lineOver);
}

// Reads the token at hand, which is no blank and no line end, into token. False, with lineOver
// set, when what is left of the line holds no token: only separators and blanks.
bool TTextReader::TokenHere(Token& token, bool& lineOver) {
    if (EmptyField(token, lineOver))
        return true;
    // A line of separators alone is an empty row: no tokens.
    if (!lineOver && !fieldDue && separator == Separator::Unknown &&
        (text[at] == ',' || text[at] == ';'))
        lineOver = OnlyEmptyFieldsLeft(',', ';');
    if (lineOver)
        return false;
    token.text.clear();
    token.length = 0;
    token.line = line;
    if (text[at] == '"')
        ReadQuoted(token);
    else
        ReadUnquoted(token);
    EndField(token);
    return true;
}

// Whether the token at hand is an empty field (a separator right after a separator), which is
// then taken into token. lineOver: the line ended after its last separator, whose empty field
// is not a token.
bool TTextReader::EmptyField(Token& token, bool& lineOver) {
    if (!fieldDue)
        return false;
    const int next = Peek();
    if (next == kEnd || next == '\n') {
        fieldDue = false;
        lineOver = true;
        return false;
    }
    const char mark = separator == Separator::Comma ? ',' : ';';
    if (next != mark)
        return false;
    if (OnlyEmptyFieldsLeft(mark, mark)) {
        fieldDue = false;
        lineOver = true;
        return false;
    }
    Take();
    token.text.clear();
    token.length = 0;
    token.line = line;
    token.separatorProblem = lineProblem;
    return true;
}

// Whether the rest of the line holds nothing but the separators first and second and blanks,
// as spreadsheets write for the shorter rows of a table and for empty ones; if so, it is passed
// over up to the line end. Looked for in the chunk at hand, which nearly always holds it.
bool TTextReader::OnlyEmptyFieldsLeft(char first, char second) {
    std::size_t ahead = at;
    while (ahead < size && (text[ahead] == first || text[ahead] == second || IsBlank(text[ahead])))
        ++ahead;
    if (ahead < size ? !IsLineEnd(text[ahead]) : !fileEnded)
        return false;
    at = ahead;
    return true;
}

// Whether c ends an unquoted token of the current line.
bool TTextReader::StopsToken(char c) const {
    switch (separator) {
    case Separator::Unknown:
        return IsSpace(c) || c == ',' || c == ';';
    case Separator::Blanks:
        return IsSpace(c);
    case Separator::Comma:
        return IsLineEnd(c) || c == ',';
    case Separator::Semicolon:
        break;
    }
    return IsLineEnd(c) || c == ';';
}

void TTextReader::Append(Token& token, const char* from, std::size_t count) {
    const std::size_t room = kLongestToken - std::min(token.text.size(), kLongestToken);
    token.text.append(from, std::min(count, room));
    token.length += count;
}

// Reads a token up to what ends it, a run of the chunk at a time.
void TTextReader::ReadUnquoted(Token& token) {
    while (Available()) {
        const std::size_t start = at;
        while (at < size && !StopsToken(text[at]))
            ++at;
        Append(token, text + start, at - start);
        if (at < size)
            break;
    }
}

// Reads a field in double quotes, and whatever stands after its closing quote up to what ends
// it; "" inside is one quote. A line end ends the field even inside the quotes, so that a stray
// quote never takes the lines after it into one field.
void TTextReader::ReadQuoted(Token& token) {
    Take();
    while (Available()) {
        const char c = text[at];
        if (IsLineEnd(c))
            return;
        if (c != '"') {
            Append(token, text + at, 1);
            Take();
            continue;
        }
        Take();
        if (!Available() || text[at] != '"')
            break;
        Append(token, "\"", 1);
        Take();
    }
    ReadUnquoted(token);
}

// After a token: settles the line's separator by the first one, takes the separator after it,
// and notes a line that mixes them.
void TTextReader::EndField(Token& token) {
    if (separator == Separator::Comma || separator == Separator::Semicolon) {
        while (!token.text.empty() && IsBlank(token.text.back())) // the blanks before a separator
            token.text.pop_back();
        if (separator == Separator::Comma && token.text.find(';') != std::string::npos)
            lineProblem = kCommasAndSemicolons;
    } else if (separator == Separator::Blanks && token.text.find(';') != std::string::npos) {
        lineProblem = kBlanksAndSemicolons;
    }
    if (separator == Separator::Unknown || separator == Separator::Comma ||
        separator == Separator::Semicolon)
        SkipBlanks(false);
    const int next = Peek();
    if (separator == Separator::Unknown && next != kEnd && next != '\n')
        separator = next == ','   ? Separator::Comma
                    : next == ';' ? Separator::Semicolon
                                  : Separator::Blanks;
    if ((next == ',' && separator == Separator::Comma) ||
        (next == ';' && separator == Separator::Semicolon)) {
        Take();
        fieldDue = true;
    } else if (next == ';' && separator == Separator::Blanks) {
        lineProblem = kBlanksAndSemicolons;
    }
    if (separator == Separator::Semicolon)
        DecimalCommaToStop(token.text);
    token.separatorProblem = lineProblem;
}

void TTextReader::SkipLine() {
    while (Available()) {
        while (at < size && !IsLineEnd(text[at]))
            ++at;
        if (at < size) {
            Take();
            return;
        }
    }
}
