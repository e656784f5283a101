#include "Tokeniser.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kEnd = -1;

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

const char* const kCommasAndSemicolons =
    "has both commas and semicolons between its fields, so a comma could be a decimal comma or a "
    "separator; save the file with one kind of separator";
const char* const kBlanksAndSemicolons =
    "has both blanks and semicolons between its fields; save the file with one kind of separator";

// A number's decimal comma as a full stop: "2,551" as "2.551"; other text as it is.
void DecimalCommaToStop(std::string& text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos || text.find_first_of(",.", comma + 1) != std::string::npos ||
        text.find('.') != std::string::npos)
        return;
    const bool digitBefore = comma > 0 && text[comma - 1] >= '0' && text[comma - 1] <= '9';
    const bool digitAfter =
        comma + 1 < text.size() && text[comma + 1] >= '0' && text[comma + 1] <= '9';
    if (digitBefore || digitAfter)
        text[comma] = '.';
}

void Append(TextToken& token, const char* from, std::size_t count) {
    const std::size_t room = TextToken::kLongest - std::min(token.text.size(), TextToken::kLongest);
    token.text.append(from, std::min(count, room));
    token.length += count;
}

void StartToken(TextToken& token, std::int64_t line) {
    token.text.clear();
    token.length = 0;
    token.line = line;
}

} // namespace

void TTokeniser::Restart() {
    line = 1;
    StartLine();
}

void TTokeniser::StartLine() {
    lineSettled = false;
    lineMark = DecimalMark::FullStop;
    separator = Separator::Unknown;
    fieldDue = false;
    leadingSettled = false;
    emptyFieldsDue = 0;
    lineProblem = nullptr;
}

int TTokeniser::Peek() {
    return text.Available() ? static_cast<unsigned char>(text.Current()) : kEnd;
}

// Takes the character at hand, counting the line it ends.
void TTokeniser::Take() {
    const char c = text.Current();
    text.Skip(1);
    if (c != '\n')
        return;
    ++line;
    StartLine();
}

// Tells whether the line just begun is tab-separated: the line is read as such and then read
// again from its start, as tab-separated or not.
void TTokeniser::SettleLine() {
    lineSettled = true;
    if (tabLines.fields == 0 || !MayHoldTab())
        return;
    const TTextDecoder::Place start = text.Where();
    separator = Separator::Tabs;
    fieldDue = true; // a tab that starts the line follows an empty field
    LineDecimalMark marks;
    const bool tabSeparated = ReadsAsTabSeparated(marks);
    text.ReturnTo(start);
    StartLine();
    lineSettled = true;
    if (!tabSeparated)
        return;
    separator = Separator::Tabs;
    fieldDue = true;
    lineMark = marks.Mark();
}

// Whether the line at hand may hold a tab: false when the piece at hand shows its end first.
bool TTokeniser::MayHoldTab() const {
    const char* const from = text.Here();
    const std::size_t left = text.Left();
    for (std::size_t at = 0; at < left; ++at)
        if (from[at] == '\t' || from[at] == '\n')
            return from[at] == '\t';
    return true;
}

// Reads the fields of the line at hand, split at its tabs, as far as it takes to tell whether
// they are those of a tab-separated line, noting the decimal mark their words show.
bool TTokeniser::ReadsAsTabSeparated(LineDecimalMark& marks) {
    const std::size_t enough = tabLines.fields + (tabLines.moreFields ? 0 : 1);
    std::size_t count = 0;
    for (TextToken field; count < enough && NextOnLine(field); ++count) {
        if (tabLines.numbers && (field.TooLong() || !InNumberCharacters(field.text)))
            return false;
        if (!field.TooLong())
            marks.Add(field.text);
    }
    return count == tabLines.fields;
}

char TTokeniser::Mark() const {
    switch (separator) {
    case Separator::Comma:
        return ',';
    case Separator::Tabs:
        return '\t';
    default:
        return ';';
    }
}

void TTokeniser::SkipBlanks(bool lineEndsToo) {
    while (text.Available()) {
        if (!lineSettled) {
            SettleLine();
            if (!text.Available())
                return;
        }
        const bool tabs = separator == Separator::Tabs;
        const char* const from = text.Here();
        const std::size_t left = text.Left();
        std::size_t blanks = 0;
        while (blanks < left && IsSpace(from[blanks]) && from[blanks] != '\n' &&
               !(tabs && from[blanks] == '\t'))
            ++blanks;
        text.Skip(blanks);
        if (blanks == left)
            continue;
        if (!lineEndsToo || from[blanks] != '\n')
            return;
        Take();
    }
}

bool TTokeniser::Next(TextToken& token) {
    for (;;) {
        if (DueEmptyField(token))
            return true;
        SkipBlanks(true);
        if (!text.Available())
            return false;
        bool lineOver = false;
        if (TokenHere(token, lineOver))
            return true;
        if (!lineOver)
            return false;
    }
}

bool TTokeniser::NextOnLine(TextToken& token) {
    if (DueEmptyField(token))
        return true;
    SkipBlanks(false);
    const int next = Peek();
    if (next == kEnd || next == '\n')
        return false;
    bool lineOver = false;
    return TokenHere(token, lineOver);
}

// Reads the token at hand, which is no blank and no line end, into token. False, with lineOver
// set, when what is left of the line holds no token: only separators and blanks.
bool TTokeniser::TokenHere(TextToken& token, bool& lineOver) {
    const char c = text.Current();
    if (fieldDue && c == Mark())
        return EmptyFieldsAfterSeparator(token, lineOver);
    if (!fieldDue && separator == Separator::Unknown && !leadingSettled && (c == ',' || c == ';')) {
        switch (LeadingSeparators()) {
        case Leading::SeparatorsAlone:
            lineOver = true;
            return false;
        case Leading::EmptyFields:
            return DueEmptyField(token);
        case Leading::Tokens:
            break;
        }
    }
    StartToken(token, line);
    if (text.Current() == '"')
        ReadQuoted(token);
    else
        ReadUnquoted(token);
    EndField(token);
    return true;
}

// Hands out one of the empty fields passed over, if one is due.
bool TTokeniser::DueEmptyField(TextToken& token) {
    if (emptyFieldsDue == 0)
        return false;
    --emptyFieldsDue;
    StartToken(token, line);
    token.separatorProblem = lineProblem;
    token.decimalMark = lineMark;
    return true;
}

// At a separator right after the one taken: the run of separators and blanks there is passed
// over, and each separator in it is an empty field, unless only the line end follows the run
// (lineOver): the empty fields at the end of a line are no tokens.
bool TTokeniser::EmptyFieldsAfterSeparator(TextToken& token, bool& lineOver) {
    const char mark = Mark();
    std::uint64_t marks = 0;
    while (text.Available()) {
        const char* const from = text.Here();
        const std::size_t left = text.Left();
        std::size_t run = 0;
        for (; run < left && (from[run] == mark || IsBlank(from[run])); ++run)
            marks += from[run] == mark ? 1 : 0;
        text.Skip(run);
        if (run < left)
            break;
    }
    const int next = Peek();
    if (next == kEnd || next == '\n') {
        fieldDue = false;
        lineOver = true;
        return false;
    }
    emptyFieldsDue = marks;
    return DueEmptyField(token);
}

// At a separator that starts a line: passes over the run of commas, semicolons and blanks there.
// A line of them alone is an empty row, and a run of one kind of separator before more is that
// many empty fields (the first the line's first token). A run of both is read again, token by
// token, from its start.
TTokeniser::Leading TTokeniser::LeadingSeparators() {
    const char first = text.Current();
    const TTextDecoder::Place start = text.Where();
    std::uint64_t separators = 0;
    bool commas = false;
    bool semicolons = false;
    while (text.Available()) {
        const char* const from = text.Here();
        const std::size_t left = text.Left();
        std::size_t run = 0;
        for (; run < left; ++run) {
            const char c = from[run];
            if (c == ',' || c == ';') {
                ++separators;
                (c == ',' ? commas : semicolons) = true;
            } else if (!IsBlank(c)) {
                break;
            }
        }
        text.Skip(run);
        if (run < left)
            break;
    }
    const int next = Peek();
    if (next == kEnd || next == '\n')
        return Leading::SeparatorsAlone;
    if (commas && semicolons) {
        text.ReturnTo(start);
        leadingSettled = true;
        return text.Available() ? Leading::Tokens : Leading::SeparatorsAlone;
    }
    separator = first == ',' ? Separator::Comma : Separator::Semicolon;
    fieldDue = true;
    emptyFieldsDue = separators;
    return Leading::EmptyFields;
}

// Whether c ends an unquoted token of the current line.
bool TTokeniser::StopsToken(char c) const {
    switch (separator) {
    case Separator::Unknown:
        return IsSpace(c) || c == ',' || c == ';';
    case Separator::Blanks:
        return IsSpace(c);
    case Separator::Comma:
        return c == '\n' || c == ',';
    case Separator::Tabs:
        return c == '\n' || c == '\t';
    case Separator::Semicolon:
        break;
    }
    return c == '\n' || c == ';';
}

// Reads a token up to what ends it, a run of the piece at hand at a time.
void TTokeniser::ReadUnquoted(TextToken& token) {
    while (text.Available()) {
        const char* const from = text.Here();
        const std::size_t left = text.Left();
        std::size_t run = 0;
        while (run < left && !StopsToken(from[run]))
            ++run;
        Append(token, from, run);
        text.Skip(run);
        if (run < left)
            break;
    }
}

// Reads a field in double quotes, and whatever stands after its closing quote up to what ends
// it; "" inside is one quote. A line end ends the field even inside the quotes, so that a stray
// quote never takes the lines after it into one field.
void TTokeniser::ReadQuoted(TextToken& token) {
    Take();
    while (text.Available()) {
        const char* const from = text.Here();
        const std::size_t left = text.Left();
        std::size_t run = 0;
        while (run < left && from[run] != '"' && from[run] != '\n')
            ++run;
        Append(token, from, run);
        text.Skip(run);
        if (run == left)
            continue;
        if (from[run] == '\n')
            return;
        Take();
        if (!text.Available() || text.Current() != '"')
            break;
        Append(token, "\"", 1);
        Take();
    }
    ReadUnquoted(token);
}

// After a token: settles the line's separator by the first one, takes the separator after it,
// and notes a line that mixes them.
void TTokeniser::EndField(TextToken& token) {
    if (separator == Separator::Comma || separator == Separator::Semicolon ||
        separator == Separator::Tabs) {
        while (!token.text.empty() && IsBlank(token.text.back())) // the blanks before a separator
            token.text.pop_back();
        if (separator == Separator::Comma && token.text.find(';') != std::string::npos)
            lineProblem = kCommasAndSemicolons;
    } else if (separator == Separator::Blanks && token.text.find(';') != std::string::npos) {
        lineProblem = kBlanksAndSemicolons;
    }
    if (separator != Separator::Blanks)
        SkipBlanks(false);
    const int next = Peek();
    if (separator == Separator::Unknown && next != kEnd && next != '\n')
        separator = next == ','   ? Separator::Comma
                    : next == ';' ? Separator::Semicolon
                                  : Separator::Blanks;
    if ((next == ',' && separator == Separator::Comma) ||
        (next == ';' && separator == Separator::Semicolon) ||
        (next == '\t' && separator == Separator::Tabs)) {
        Take();
        fieldDue = true;
    } else if (next == ';' && separator == Separator::Blanks) {
        lineProblem = kBlanksAndSemicolons;
    }
    if (separator == Separator::Semicolon)
        DecimalCommaToStop(token.text);
    token.separatorProblem = lineProblem;
    token.decimalMark = lineMark;
}

void TTokeniser::SkipLine() {
    emptyFieldsDue = 0;
    while (text.Available()) {
        const void* const end = std::memchr(text.Here(), '\n', text.Left());
        if (end == nullptr) {
            text.Skip(text.Left());
            continue;
        }
        text.Skip(static_cast<std::size_t>(static_cast<const char*>(end) - text.Here()));
        Take();
        return;
    }
}
