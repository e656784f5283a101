#include "WorkbookReadBack.h"

#include "Files/FullPath.h"
#include "Workbook.h"

#include <algorithm>
#include <fstream>

namespace {

constexpr std::uint64_t kWorkbookPartMost = 1 << 16; // far more than ours holds

std::string SheetPart(std::size_t sheet) {
    return "xl/worksheets/sheet" + std::to_string(sheet + 1) + ".xml";
}

// Keeps the last most characters of a text given in pieces, piece the latest.
void KeepEnd(std::string& kept, std::string_view piece, std::size_t most) {
    if (piece.size() >= most) {
        kept.assign(piece.substr(piece.size() - most));
        return;
    }
    kept.append(piece);
    kept.erase(0, kept.size() - std::min(kept.size(), most));
}

std::int64_t Occurrences(std::string_view text, std::string_view of) {
    std::int64_t found = 0;
    for (std::size_t at = text.find(of); at != std::string_view::npos;
         at = text.find(of, at + of.size()))
        ++found;
    return found;
}

// Counts the rows of a sheet's text given in pieces, and keeps how it ends.
class RowCounter {
  public:
    void Take(std::string_view piece) {
        // A row's tag cut between two pieces is found whole where the carried end of the first
        // meets the start of the second; neither alone is long enough to hold one.
        std::string seam = carried;
        seam.append(piece.substr(0, std::min(piece.size(), kRow.size() - 1)));
        rows += Occurrences(seam, kRow) + Occurrences(piece, kRow);
        KeepEnd(carried, piece, kRow.size() - 1);
        KeepEnd(ending, piece, kEnd.size());
    }
    std::int64_t Rows() const { return rows; }
    bool EndsWhole() const { return ending == kEnd; }

  private:
    static constexpr std::string_view kRow = "<row ";
    static constexpr std::string_view kEnd = "</worksheet>";
    std::string carried; // the last characters of the text, one fewer than a row's tag
    std::string ending;  // the last characters of the text
    std::int64_t rows = 0;
};

} // namespace

bool IsWorkbookOfOurs(const ReadAt& read, std::uint64_t fileSize) {
    const auto parts = ZipPartsOf(read, fileSize);
    if (!parts)
        return false;
    const auto workbook = std::find_if(parts->begin(), parts->end(), [](const ZipPart& part) {
        return part.name == "xl/workbook.xml";
    });
    std::string text;
    if (workbook == parts->end() ||
        !ReadZipPart(
            read, *workbook, [&text](std::string_view piece) { text += piece; }, kWorkbookPartMost))
        return false;
    const std::string mark = std::string("<definedName name=\"") + TWorkbook::kMarkName + "\">";
    return text.find("<sheet name=\"Runs\"") != std::string::npos &&
           text.find(mark) != std::string::npos;
}

std::string WorkbookFault(const std::string& path, const std::vector<std::int64_t>& rows) {
    std::ifstream file(OpeningPath(path), std::ios::binary);
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    const ReadAt read = [&file](std::uint64_t offset, char* buffer, std::size_t wanted) {
        file.clear();
        file.seekg(static_cast<std::streamoff>(offset));
        file.read(buffer, static_cast<std::streamsize>(wanted));
        return file.bad() ? std::ptrdiff_t{-1} : static_cast<std::ptrdiff_t>(file.gcount());
    };
    const auto parts = size > 0 ? ZipPartsOf(read, static_cast<std::uint64_t>(size)) : std::nullopt;
    if (!parts)
        return "it does not end as a workbook does";
    for (const ZipPart& part : *parts) {
        const auto sheet = std::find_if(rows.begin(), rows.end(), [&](const std::int64_t& held) {
            return SheetPart(static_cast<std::size_t>(&held - rows.data())) == part.name;
        });
        RowCounter counter;
        if (!ReadZipPart(read, part, [&counter](std::string_view piece) { counter.Take(piece); }))
            return part.name + " does not read back whole";
        if (sheet != rows.end() && (counter.Rows() != *sheet || !counter.EndsWhole()))
            return part.name + " holds " + std::to_string(counter.Rows()) + " rows of " +
                   std::to_string(*sheet);
    }
    return "";
}
