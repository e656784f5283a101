#include "TextDecoder.h"

#include "Utf16.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr std::size_t kHead = 64; // what LooksLikeUtf16WithoutMark looks at, and the marks
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr char kCtrlZ = '\x1A';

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

// A UTF-16 unit of two bytes gives at most three bytes of UTF-8, a pair of four bytes four; a
// byte left from the chunk before completes at most one more unit.
TTextDecoder::TTextDecoder(TInputFile& input, std::size_t bytesAtATime)
    : file(input), chunkSize(std::max<std::size_t>(bytesAtATime, 1)), raw(chunkSize),
      decoded(chunkSize / 2 * 3 + 4) {}

void TTextDecoder::Clear() {
    encoding = Encoding::Bytes;
    head.clear();
    headUsed = 0;
    text = raw.data();
    at = size = 0;
    chunk = {};
    offset = 0;
    fileEnded = true;
    pendingByte = -1;
    pendingHigh = 0;
    pendingCr = false;
    breaking.clear();
    broken.clear();
}

TTextDecoder::Start TTextDecoder::Begin() {
    Clear();
    fileEnded = false;
    head.resize(kHead);
    std::size_t got = 0;
    for (std::ptrdiff_t read = 1; got < kHead && read > 0; got += static_cast<std::size_t>(read)) {
        read = file.Read(head.data() + got, kHead - got);
        if (read < 0)
            return Start::Unreadable;
    }
    head.resize(got);
    if (head.starts_with("\xFF\xFE"))
        encoding = Encoding::Utf16LittleEndian;
    else if (head.starts_with("\xFE\xFF"))
        encoding = Encoding::Utf16BigEndian;
    else if (LooksLikeUtf16WithoutMark(head))
        return Start::Utf16WithoutMark;
    if (encoding != Encoding::Bytes)
        headUsed = 2;
    else if (head.starts_with(kUtf8Mark))
        headUsed = kUtf8Mark.size();
    offset = headUsed;
    return Start::Text;
}

bool TTextDecoder::Fill() {
    while (at >= size) {
        if (fileEnded) {
            // The text before it stays, for a ReturnTo into it.
            if (!breaking.empty() && broken.empty())
                broken = "is not valid UTF-16: " + breaking;
            return false;
        }
        if (!ReadChunk(chunkSize)) {
            BreakOff("could not be read: " + file.Why());
            return false;
        }
    }
    return true;
}

// Reads and decodes the next chunk, of up to bytes bytes.
bool TTextDecoder::ReadChunk(std::size_t bytes) {
    chunk = {chunk.chunk + 1, offset, 0, pendingByte, pendingHigh, pendingCr, 0};
    std::size_t got = 0;
    if (!ReadRaw(bytes, got))
        return false;
    chunk.bytes = got;
    offset += got;
    fileEnded = got < bytes;
    if (encoding == Encoding::Bytes)
        TakeBytes(got);
    else
        Decode(got);
    EndLines();
    return true;
}

// Reads wanted bytes into raw, fewer only at the end of the file: the file's first ones from
// head, where they were read to look at.
bool TTextDecoder::ReadRaw(std::size_t wanted, std::size_t& got) {
    got = 0;
    while (got < wanted) {
        if (headUsed < head.size()) {
            const std::size_t taken = std::min(wanted - got, head.size() - headUsed);
            std::memcpy(raw.data() + got, head.data() + headUsed, taken);
            headUsed += taken;
            got += taken;
            continue;
        }
        const std::ptrdiff_t read = file.Read(raw.data() + got, wanted - got);
        if (read < 0)
            return false;
        if (read == 0)
            break;
        got += static_cast<std::size_t>(read);
    }
    return true;
}

// Makes the got bytes of raw the text at hand; a Ctrl-Z ends it there.
void TTextDecoder::TakeBytes(std::size_t got) {
    const void* const ctrlZ = std::memchr(raw.data(), kCtrlZ, got);
    if (ctrlZ != nullptr) {
        got = static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - raw.data());
        fileEnded = true;
    }
    text = raw.data();
    at = 0;
    size = got;
}

// Decodes the got bytes of raw into decoded, a unit split between chunks kept for the next.
// Decoding stops at a lone surrogate: the text before it is read, then it breaks off.
void TTextDecoder::Decode(std::size_t got) {
    char* out = decoded.data();
    const bool little = encoding == Encoding::Utf16LittleEndian;
    for (std::size_t k = 0; k < got && breaking.empty(); ++k) {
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
    if (fileEnded && breaking.empty())
        breaking = pendingHigh != 0   ? "a lone surrogate"
                   : pendingByte >= 0 ? "an odd number of bytes"
                                      : "";
    text = decoded.data();
    at = 0;
    size = static_cast<std::size_t>(out - decoded.data());
}

// Makes each line end of the text at hand one LF, in place: a CR alone, or a CR and the LF
// after it, though that be at the start of the next chunk.
void TTextDecoder::EndLines() {
    if (at == size)
        return;
    if (pendingCr && text[at] == '\n')
        ++at;
    pendingCr = false;
    char* const end = text + size;
    char* from = static_cast<char*>(std::memchr(text + at, '\r', size - at));
    if (from == nullptr)
        return;
    char* to = from;
    for (; from < end; ++from) {
        if (*from != '\r') {
            *to++ = *from;
            continue;
        }
        *to++ = '\n';
        if (from + 1 == end)
            pendingCr = true;
        else if (from[1] == '\n')
            ++from;
    }
    size = static_cast<std::size_t>(to - text);
}

TTextDecoder::Place TTextDecoder::Where() const {
    Place place = chunk;
    place.at = at;
    return place;
}

void TTextDecoder::ReturnTo(const Place& place) {
    if (place.chunk == chunk.chunk) {
        at = place.at;
        return;
    }
    headUsed = static_cast<std::size_t>(std::min<std::uint64_t>(place.offset, head.size()));
    if (!file.Seek(std::max<std::uint64_t>(place.offset, head.size())))
        return BreakOff("could not be read: " + file.Why());
    breaking.clear();
    offset = place.offset;
    pendingByte = place.pendingByte;
    pendingHigh = place.pendingHigh;
    pendingCr = place.pendingCr;
    chunk = place;
    --chunk.chunk; // ReadChunk numbers it again
    if (!ReadChunk(place.bytes))
        return BreakOff("could not be read: " + file.Why());
    if (chunk.bytes != place.bytes || place.at > size)
        return BreakOff("could not be read: it changed while it was read");
    at = place.at;
}

void TTextDecoder::BreakOff(const std::string& why) {
    broken = why;
    fileEnded = true;
    at = size = 0;
}
