// The text reader, read a few bytes at a time, against the plain reference that reads the whole
// file at once: the same tokens (text, length, line, separator problem) and the same break-off.
// The input's first byte sets the chunk size (1 to 64 bytes, or the reader's own), its second
// how the text is read: token after token, or line by line, up to so many tokens each, and
// which lines with tabs are tab-separated (none, those of a record, of a peak line or of two
// fields); the rest is the file.
#include "FuzzFolder.h"
#include "ReferenceReader.h"
#include "Text/TextReader.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

reference::Problem ProblemOf(const TTextReader::Token& token) {
    if (token.separatorProblem == nullptr)
        return reference::Problem::None;
    return std::strstr(token.separatorProblem, "both commas") != nullptr
               ? reference::Problem::CommasAndSemicolons
               : reference::Problem::BlanksAndSemicolons;
}

reference::Token AsReference(const TTextReader::Token& token) {
    return {token.text, token.length, token.line, ProblemOf(token)};
}

// The tab-separated lines that the second byte picks.
const reference::TabLines kTabLines[] = {
    {}, {11, false, false}, {3, true, true}, {2, false, false}};

void CheckTokenAfterToken(TTextReader& reader, const reference::Text& text,
                          const reference::TabLines& tabLines) {
    const std::vector<reference::Token> expected = reference::AllTokens(text, tabLines);
    std::size_t count = 0;
    for (TTextReader::Token token; reader.Next(token); ++count)
        if (count >= expected.size() || !(AsReference(token) == expected[count]))
            Finding("a token differs from the reference's");
    if (count != expected.size())
        Finding("fewer tokens than the reference's");
}

// Reads up to perLine tokens of each line, then passes over the rest of it.
void CheckLineByLine(TTextReader& reader, const reference::Text& text, std::size_t perLine,
                     const reference::TabLines& tabLines) {
    std::int64_t line = 1;
    for (; !reader.AtEnd(); ++line) {
        if (reader.Line() != line || line > static_cast<std::int64_t>(text.lines.size()))
            Finding("the reader's line differs from the reference's");
        const std::vector<reference::Token> expected =
            reference::LineTokens(text.lines[static_cast<std::size_t>(line - 1)], line, tabLines);
        TTextReader::Token token;
        for (std::size_t taken = 0; taken < perLine && reader.NextOnLine(token); ++taken)
            if (taken >= expected.size() || !(AsReference(token) == expected[taken]))
                Finding("a token of a line differs from the reference's");
        reader.SkipLine();
    }
    // A text that ends in a line end has an empty line after it, which the reader never starts.
    for (auto at = static_cast<std::size_t>(line - 1); at < text.lines.size(); ++at)
        if (!reference::LineTokens(text.lines[at], 1, tabLines).empty())
            Finding("a line the reader did not read");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    EnterFuzzFolder();
    const std::size_t chunk = data[0] >= 0xF0 ? TTextReader::kChunk : 1 + data[0] % 64;
    const std::size_t perLine = data[1] % 5;
    const reference::TabLines& tabLines = kTabLines[data[1] / 5 % 4];
    const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    WriteBytes("text.txt", bytes);

    const reference::Text text = reference::Decode(bytes);
    TTextReader reader(chunk);
    reader.ReadTabSeparated({tabLines.fields, tabLines.moreFields, tabLines.numbers});
    const TTextReader::Opening opening = reader.Open("text.txt");
    if ((opening == TTextReader::Opening::Opened) != text.opened)
        Finding("opened where the reference does not, or the other way round");
    if (!text.opened)
        return 0;
    if (perLine == 0)
        CheckTokenAfterToken(reader, text, tabLines);
    else
        CheckLineByLine(reader, text, perLine, tabLines);
    if (reader.Broken() != text.broken ||
        (!text.broken.empty() &&
         reader.BrokenLine() != static_cast<std::int64_t>(text.lines.size())))
        Finding("the text broke off elsewhere than the reference's");
    return 0;
}
