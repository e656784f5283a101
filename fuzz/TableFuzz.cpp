// Reading a whole results table. Checks that every record is filed exactly once or reported
// as skipped, that every group file line has its eight columns, and that a table that is
// refused, or holds no record to sort, changes no group file, a refused one ending its problems
// with the one reason.
#include "FuzzFolder.h"
#include "Mistrel/Data.h"
#include "ReferenceReader.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

const char* const kSentinel = "left from an earlier run\n";

std::string GroupFile(int group) {
    return (group < 10 ? "vat0" : "vat") + std::to_string(group) + ".txt";
}

// The fields after the header line, as the plain reference reader finds them (separated by
// blanks, commas or semicolons, quoted or not, or by tabs on a line of 11 such fields); a record
// is 11 of them.
std::size_t WordsAfterHeader(const std::string& bytes) {
    const reference::Text text = reference::Decode(bytes);
    std::size_t words = 0;
    for (std::size_t line = 1; line < text.lines.size(); ++line)
        words += reference::LineTokens(text.lines[line], 0, {11, false, false}).size();
    return words;
}

bool IsGroupLine(const std::string& line) {
    std::size_t semicolons = 0;
    for (std::size_t at = line.find(" ;"); at != std::string::npos; at = line.find(" ;", at + 2))
        ++semicolons;
    return semicolons == 8 && line.size() >= 2 && line.compare(line.size() - 2, 2, " ;") == 0 &&
           line.front() != ' ';
}

bool IsRefusal(const Problem& problem) {
    const std::string end = "; no group file was changed";
    return problem.message.size() >= end.size() &&
           problem.message.compare(problem.message.size() - end.size(), end.size(), end) == 0;
}

// A table that looks like UTF-16 without a mark is refused as a whole, with no line to name.
bool IsUnmarkedUtf16Refusal(const Problem& problem) {
    return problem.line == 0 && problem.message.rfind(kUtf16WithoutMark, 0) == 0;
}

// The header line is reported, not filed, when it reads as a record.
bool IsHeaderReport(const Problem& problem) {
    return problem.line == 1 && problem.message.rfind("skipped as the header", 0) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnterFuzzFolder();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    WriteBytes("Testdata.txt", bytes);
    for (int group = 1; group <= TDataManip::kGroups; ++group)
        WriteBytes(GroupFile(group).c_str(), kSentinel);

    TDataManip sorter;
    std::vector<Problem> problems;
    sorter.SetProblemHandler([&problems](const Problem& problem) { problems.push_back(problem); });
    const bool written = sorter.Run();
    if (!written) {
        const auto refusals = std::count_if(problems.begin(), problems.end(), IsRefusal);
        if (sorter.LastFailure() != TDataManip::Failure::TableMalformed || refusals != 1 ||
            !IsRefusal(problems.back()) ||
            (problems.back().line < 1 && !IsUnmarkedUtf16Refusal(problems.back())))
            Finding("refusal without its one located message, last");
        for (int group = 1; group <= TDataManip::kGroups; ++group)
            if (ReadBytes(GroupFile(group)) != kSentinel)
                Finding("a refused table changed a group file");
        return 0;
    }
    const std::size_t words = WordsAfterHeader(bytes);
    if (words % 11 != 0)
        Finding("a table cut short was accepted");
    const auto headers = std::count_if(problems.begin(), problems.end(), IsHeaderReport);
    if (sorter.RecordsFiled() == 0) {
        for (int group = 1; group <= TDataManip::kGroups; ++group)
            if (ReadBytes(GroupFile(group)) != kSentinel)
                Finding("a table without records changed a group file");
        if (problems.size() - static_cast<std::size_t>(headers) != words / 11)
            Finding("a record of a table without records to sort was not reported");
        return 0;
    }
    std::size_t lines = 0;
    for (int group = 1; group <= TDataManip::kGroups; ++group) {
        std::istringstream file(ReadBytes(GroupFile(group)));
        for (std::string line; std::getline(file, line); ++lines)
            if (!IsGroupLine(line))
                Finding("group file line without its eight columns");
    }
    if (lines + problems.size() - static_cast<std::size_t>(headers) != words / 11)
        Finding("a record was not filed exactly once nor reported");
    return 0;
}
