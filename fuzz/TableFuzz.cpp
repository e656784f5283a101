// Reading a whole results table. Checks that every record is filed exactly once or reported
// as skipped, that every group file line has its eight columns, and that a table that is
// refused changes no group file.
#include "FuzzFolder.h"
#include "Mistrel/Data.h"

#include <sstream>

namespace {

const char* const kSentinel = "left from an earlier run\n";

std::string GroupFile(int group) {
    return (group < 10 ? "vat0" : "vat") + std::to_string(group) + ".txt";
}

// The records after the header line, counted as the table's words / 11.
std::size_t WordsAfterHeader(const std::string& bytes) {
    const std::size_t lineEnd = bytes.find('\n');
    if (lineEnd == std::string::npos)
        return 0;
    std::istringstream in(bytes.substr(lineEnd + 1));
    std::size_t words = 0;
    for (std::string word; in >> word;)
        ++words;
    return words;
}

bool IsGroupLine(const std::string& line) {
    std::size_t semicolons = 0;
    for (std::size_t at = line.find(" ;"); at != std::string::npos; at = line.find(" ;", at + 2))
        ++semicolons;
    return semicolons == 8 && line.size() >= 2 && line.compare(line.size() - 2, 2, " ;") == 0 &&
           line.front() != ' ';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnterFuzzFolder();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    WriteBytes("Testdata.txt", bytes);
    for (int group = 1; group <= TDataManip::kGroups; ++group)
        WriteBytes(GroupFile(group).c_str(), kSentinel);

    TDataManip sorter;
    const bool written = sorter.Run();
    if (!written) {
        if (sorter.LastFailure() != TDataManip::Failure::TableMalformed ||
            sorter.Problems().size() != 1 || sorter.Problems()[0].line < 1)
            Finding("refusal without its one located message");
        for (int group = 1; group <= TDataManip::kGroups; ++group)
            if (ReadBytes(GroupFile(group)) != kSentinel)
                Finding("a refused table changed a group file");
        return 0;
    }
    const std::size_t words = WordsAfterHeader(bytes);
    if (words % 11 != 0)
        Finding("a table cut short was accepted");
    std::size_t lines = 0;
    for (int group = 1; group <= TDataManip::kGroups; ++group) {
        std::istringstream file(ReadBytes(GroupFile(group)));
        for (std::string line; std::getline(file, line); ++lines)
            if (!IsGroupLine(line))
                Finding("group file line without its eight columns");
    }
    if (lines + sorter.Problems().size() != words / 11)
        Finding("a record was not filed exactly once nor reported");
    return 0;
}
