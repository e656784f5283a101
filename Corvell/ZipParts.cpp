/*
 * Reads a zip archive through the caller's read function, without loading the whole file first.
 * ZipPartsOf finds the end record in the file's tail and lists the parts from the central
 * directory it points to; ReadZipPart then takes one of those entries, finds its data behind the
 * local header and hands it out. Offsets and sizes come from the directory, so the listing has to
 * come first.
 */
#include "ZipParts.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kEndRecordFarthest = kEndRecordSize + 0xFFFF; // after its longest comment
constexpr std::size_t kDirectoryEntrySize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kPiece = 1 << 16;

// Reads a little-endian number from its last byte back: 0x34 0x12 gives 0x12, then 0x1234. It
// holds at most 4 bytes and checks no bounds, so callers check the length first.
std::uint32_t Field(std::string_view text, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int byte = bytes - 1; byte >= 0; --byte)
        value = value << 8 | static_cast<unsigned char>(text[at + static_cast<std::size_t>(byte)]);
    return value;
}

// size bytes at offset, all of them; "" when they cannot all be read.
std::string ReadWhole(const ReadAt& read, std::uint64_t offset, std::size_t size) {
    std::string text(size, '\0');
    std::size_t got = 0;
    while (got < size) {
        const std::ptrdiff_t piece = read(offset + got, text.data() + got, size - got);
        if (piece <= 0)
            return "";
        got += static_cast<std::size_t>(piece);
    }
    return text;
}

// The parts that directory, the central directory of count entries, lists.
std::optional<std::vector<ZipPart>> PartsListed(std::string_view directory, std::size_t count) {
    std::vector<ZipPart> parts;
    std::size_t at = 0;
    for (std::size_t entry = 0; entry < count; ++entry) {
        if (at + kDirectoryEntrySize > directory.size() || Field(directory, at, 4) != 0x02014b50)
            return std::nullopt;
        const std::size_t nameLength = Field(directory, at + 28, 2);
        // An entry is its 46 fixed bytes, then name, extra field and comment: with a name of 15
        // bytes and nothing else, the next begins 61 bytes on.
        const std::size_t rest =
            nameLength + Field(directory, at + 30, 2) + Field(directory, at + 32, 2);
        if (at + kDirectoryEntrySize + rest > directory.size())
            return std::nullopt;
        // Matched to ZipPart's members by position, so the order here must follow their
        // declaration.
        ZipPart part{std::string(directory.substr(at + kDirectoryEntrySize, nameLength)),
                     Field(directory, at + 42, 4),
                     Field(directory, at + 20, 4),
                     Field(directory, at + 24, 4),
                     Field(directory, at + 16, 4),
                     Field(directory, at + 10, 2)};
        if (part.header == 0xFFFFFFFF || part.compressedSize == 0xFFFFFFFF ||
            part.size == 0xFFFFFFFF)
            return std::nullopt; // ZIP64
        parts.push_back(std::move(part));
        at += kDirectoryEntrySize + rest;
    }
    return parts;
}

// Hands the data of part, which begins at data, to take as it inflates; false when it is not
// whole.
bool Inflate(const ReadAt& read, const ZipPart& part, std::uint64_t data,
             const std::function<void(std::string_view)>& take, std::uint64_t most) {
    z_stream stream{};
    // Negative window bits mean raw deflate data, as zip holds it, without zlib's header and
    // trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    std::string in(kPiece, '\0');
    std::string out(kPiece, '\0');
    std::uint64_t consumed = 0;
    std::uint64_t given = 0;
    uLong crc = crc32(0, nullptr, 0);
    int result = Z_OK;
    while (result == Z_OK && given < most) {
        if (stream.avail_in == 0 && consumed < part.compressedSize) {
            const std::size_t size = static_cast<std::size_t>(
                std::min<std::uint64_t>(kPiece, part.compressedSize - consumed));
            in = ReadWhole(read, data + consumed, size);
            // Leaves result at Z_OK with given below most, so the function returns false.
            if (in.size() != size)
                break;
            consumed += size;
            stream.next_in = reinterpret_cast<Bytef*>(in.data());
            stream.avail_in = static_cast<uInt>(size);
        }
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        result = inflate(&stream, Z_NO_FLUSH);
        const std::size_t made = out.size() - stream.avail_out;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(made));
        given += made;
        // take gets data before the checksum is known, so what it gathered counts only if the
        // result is true. The last piece may run past most.
        take(std::string_view(out.data(), made));
        // Z_BUF_ERROR only says that no progress was possible. With compressed data still to read
        // the loop goes on; with none left the error stands and ends it.
        if (result == Z_BUF_ERROR && stream.avail_in == 0 && consumed < part.compressedSize)
            result = Z_OK;
    }
    inflateEnd(&stream);
    // Stopped early at most: size and checksum cover the whole part, so they cannot be compared
    // yet.
    if (given >= most && result == Z_OK)
        return true;
    return result == Z_STREAM_END && given == part.size && crc == part.crc;
}

} // namespace

std::optional<std::vector<ZipPart>> ZipPartsOf(const ReadAt& read, std::uint64_t fileSize) {
    if (fileSize < kEndRecordSize)
        return std::nullopt;
    const std::uint64_t tailStart =
        fileSize - std::min<std::uint64_t>(fileSize, kEndRecordFarthest);
    const std::string tail =
        ReadWhole(read, tailStart, static_cast<std::size_t>(fileSize - tailStart));
    if (tail.size() < kEndRecordSize)
        return std::nullopt;
    // Backwards from the last place a whole record fits, since a comment may follow it: in a tail
    // of 100 bytes, at starts at 78. The first signature met decides.
    for (std::size_t at = tail.size() - kEndRecordSize + 1; at-- > 0;) {
        if (Field(tail, at, 4) != 0x06054b50)
            continue;
        const std::size_t count = Field(tail, at + 10, 2);
        const std::uint64_t size = Field(tail, at + 12, 4);
        const std::uint64_t offset = Field(tail, at + 16, 4);
        // The directory must end by the start of the end record; the cap of 64 MiB keeps a damaged
        // size from asking for a huge buffer.
        if (offset + size > tailStart + at || size > (std::uint64_t{1} << 26))
            return std::nullopt;
        const std::string directory = ReadWhole(read, offset, static_cast<std::size_t>(size));
        return directory.size() == size ? PartsListed(directory, count) : std::nullopt;
    }
    return std::nullopt;
}

bool ReadZipPart(const ReadAt& read, const ZipPart& part,
                 const std::function<void(std::string_view)>& take, std::uint64_t most) {
    const std::string header = ReadWhole(read, part.header, kLocalHeaderSize);
    if (header.size() != kLocalHeaderSize || Field(header, 0, 4) != 0x04034b50)
        return false;
    // The lengths come from the local header, whose extra field may differ from the directory's.
    const std::uint64_t data =
        part.header + kLocalHeaderSize + Field(header, 26, 2) + Field(header, 28, 2);
    if (part.method == 8)
        return Inflate(read, part, data, take, most);
    if (part.method != 0)
        return false;
    // Stored data goes out in one piece; an empty part still counts as whole, 0 bytes of 0.
    const std::string stored =
        ReadWhole(read, data, static_cast<std::size_t>(std::min(part.size, most)));
    take(stored);
    return stored.size() == std::min(part.size, most);
}
