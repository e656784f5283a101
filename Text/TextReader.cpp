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
    if (c == '\r' && Available() && text[at] == '\n')
        ++at;
}

void TTextReader::SkipBlanks(bool lineEndsToo) {
    while (Available() && IsSpace(text[at]) && (lineEndsToo || !IsLineEnd(text[at])))
        Take();
}

bool TTextReader::Next(Token& token) {
    SkipBlanks(true);
    if (!Available())
        return false;
    token.text.clear();
    token.length = 0;
    token.line = line;
    while (Available()) {
        const std::size_t start = at;
        while (at < size && !IsSpace(text[at]))
            ++at;
        const std::size_t run = at - start;
        const std::size_t room = kLongestToken - std::min(token.text.size(), kLongestToken);
        token.text.append(text + start, std::min(run, room));
        token.length += run;
        if (at < size)
            break; // at white space
    }
    return true;
}

bool TTextReader::NextOnLine(Token& token) {
    SkipBlanks(false);
    return Peek() != kEnd && Peek() != '\n' && Next(token);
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
