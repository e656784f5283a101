#include "Utf16.h"

#include <algorithm>
#include <string_view>

namespace {

void AppendUtf8(char32_t c, std::string& text) {
    auto put = [&text](unsigned value) { text.push_back(static_cast<char>(value)); };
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
}

const char* DecodeUtf16(std::string_view bytes, Utf16Order order, std::string& text, int& badLine) {
    const bool big = order == Utf16Order::BigEndian;
    auto unit = [&](std::size_t at) -> char32_t {
        const auto high = static_cast<unsigned char>(bytes[at + (big ? 0 : 1)]);
        const auto low = static_cast<unsigned char>(bytes[at + (big ? 1 : 0)]);
        return static_cast<char32_t>(high << 8 | low);
    };
    text.clear();
    badLine = 1;
    for (std::size_t at = 0; at < bytes.size(); at += 2) {
        if (at + 1 == bytes.size())
            return "an odd number of bytes";
        char32_t c = unit(at);
        if (c >= 0xD800 && c < 0xE000) {
            const bool paired = c < 0xDC00 && at + 3 < bytes.size() && unit(at + 2) >= 0xDC00 &&
                                unit(at + 2) < 0xE000;
            if (!paired)
                return "a lone surrogate";
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
            at += 2;
        }
        if (c == '\n')
            ++badLine;
        AppendUtf8(c, text);
    }
    return nullptr;
}

constexpr std::size_t kLookedAt = 64; // the bytes at the start that tell UTF-16 without a mark

// Every byte left in file, read a chunk at a time; the buffer throws on a read error.
std::string ReadRest(std::streambuf& file) {
    std::string bytes;
    char chunk[4096];
    for (std::streamsize got; (got = file.sgetn(chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, static_cast<std::size_t>(got));
    return bytes;
}

} // namespace

Utf16Order TakeUtf16Mark(std::streambuf& in) try {
    const int first = in.sgetc();
    if (first != 0xFF && first != 0xFE)
        return Utf16Order::None;
    const int second = in.snextc();
    if (first == 0xFF && second == 0xFE)
        return Utf16Order::LittleEndian;
    return first == 0xFE && second == 0xFF ? Utf16Order::BigEndian : Utf16Order::None;
} catch (const std::ios_base::failure&) {
    return Utf16Order::None; // the buffer throws on a read error; the next read meets it too
}

bool LooksLikeUtf16WithoutMark(std::string_view start) {
    const std::size_t pairs = std::min(start.size(), kLookedAt) / 2;
    if (pairs < 2)
        return false;
    std::size_t evenNuls = 0;
    std::size_t oddNuls = 0;
    for (std::size_t pair = 0; pair < pairs; ++pair) {
        if (start[2 * pair] == '\0')
            ++evenNuls;
        if (start[2 * pair + 1] == '\0')
            ++oddNuls;
    }
    const auto most = [pairs](std::size_t nuls) { return 4 * nuls >= 3 * pairs; };
    const auto few = [pairs](std::size_t nuls) { return 4 * nuls <= pairs; };
    return (most(evenNuls) && few(oddNuls)) || (most(oddNuls) && few(evenNuls));
}

// The bytes are taken from the buffer one by one and then given back, all within what the
// buffer holds, so that nothing is read twice from the file and the position is kept.
bool StartLooksLikeUtf16WithoutMark(std::streambuf& in) try {
    if (in.sgetc() == std::char_traits<char>::eof())
        return false;
    const auto buffered = static_cast<std::size_t>(in.in_avail());
    char start[kLookedAt];
    std::size_t taken = 0;
    for (; taken < std::min(buffered, kLookedAt); ++taken)
        start[taken] = std::char_traits<char>::to_char_type(in.sbumpc());
    for (std::size_t given = 0; given < taken; ++given)
        in.sungetc();
    return LooksLikeUtf16WithoutMark(std::string_view(start, taken));
} catch (const std::ios_base::failure&) {
    return false; // the buffer throws on a read error; the next read meets it too
}

std::string ReadUtf16(std::streambuf& file, Utf16Order order, std::string& text, int& badLine) {
    std::string bytes;
    try {
        bytes = ReadRest(file);
    } catch (const std::ios_base::failure&) {
        return "could not be read"; // the buffer throws on a read error
    }
    // Past the mark's two bytes, of which none may be left if the file has shrunk meanwhile.
    const std::string_view afterMark =
        std::string_view(bytes).substr(std::min<std::size_t>(2, bytes.size()));
    const char* broken = DecodeUtf16(afterMark, order, text, badLine);
    return broken ? std::string("is not valid UTF-16: ") + broken : std::string();
}
