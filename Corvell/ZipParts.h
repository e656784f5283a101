#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads up to size bytes at offset of a file into buffer: how many were read, -1 on failure.
using ReadAt = std::function<std::ptrdiff_t(std::uint64_t offset, char* buffer, std::size_t size)>;

// A part of a zip archive, as its central directory lists it.
struct ZipPart {
    std::string name;
    std::uint64_t header = 0; // where its local header begins
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    unsigned method = 0; // 0 stored, 8 deflated
};

// The parts of the zip archive of fileSize bytes that read reads, from its central directory;
// nullopt when it does not end as a zip archive (without ZIP64 records) does.
std::optional<std::vector<ZipPart>> ZipPartsOf(const ReadAt& read, std::uint64_t fileSize);

// Hands the text of part to take, a piece at a time, up to most bytes of it; false when the part
// cannot be read, or read whole, with the size and checksum its directory gives.
bool ReadZipPart(const ReadAt& read, const ZipPart& part,
                 const std::function<void(std::string_view)>& take,
                 std::uint64_t most = UINT64_MAX);
