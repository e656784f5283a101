#include "WorkbookHead.h"

#include "Workbook.h"

#include <zlib.h>

#include <cstdint>
#include <string>

namespace {

constexpr std::string_view kLocalHeader = "PK\x03\x04";
constexpr std::string_view kWorkbookPart = "xl/workbook.xml";
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kPartMost = 1 << 16; // far more than the workbook part of ours holds

unsigned Field16(std::string_view text, std::size_t at) {
    return static_cast<unsigned char>(text[at]) | static_cast<unsigned char>(text[at + 1]) << 8;
}

// The text of the compressed (deflated) data at the start of data, as much of it as data
// holds, up to kPartMost.
std::string Inflated(std::string_view data) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return "";
    std::string text(kPartMost, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(text.data());
    stream.avail_out = static_cast<uInt>(text.size());
    inflate(&stream, Z_SYNC_FLUSH);
    text.resize(text.size() - stream.avail_out);
    inflateEnd(&stream);
    return text;
}

// The text of the part that the local header at `at` holds, if it is the workbook part.
std::string WorkbookPartAt(std::string_view text, std::size_t at) {
    if (at + kLocalHeaderSize > text.size() || text.substr(at, 4) != kLocalHeader)
        return "";
    const unsigned method = Field16(text, at + 8);
    const std::size_t nameLength = Field16(text, at + 26);
    const std::size_t extraLength = Field16(text, at + 28);
    const std::size_t data = at + kLocalHeaderSize + nameLength + extraLength;
    if (text.substr(at + kLocalHeaderSize, nameLength) != kWorkbookPart || data > text.size())
        return "";
    if (method == 0)
        return std::string(text.substr(data, kPartMost));
    return method == Z_DEFLATED ? Inflated(text.substr(data)) : "";
}

} // namespace

bool BeginsAsWorkbookOfOurs(std::string_view text) {
    if (!text.starts_with(kLocalHeader))
        return false;
    const std::string mark = std::string("<definedName name=\"") + TWorkbook::kMarkName + "\">";
    for (std::size_t name = text.find(kWorkbookPart); name != std::string_view::npos;
         name = text.find(kWorkbookPart, name + 1)) {
        if (name < kLocalHeaderSize)
            continue;
        const std::string part = WorkbookPartAt(text, name - kLocalHeaderSize);
        if (part.find("<sheet name=\"Runs\"") != std::string::npos &&
            part.find(mark) != std::string::npos)
            return true;
    }
    return false;
}
