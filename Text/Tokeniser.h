#pragma once

#include "SpreadsheetNumbers.h"
#include "TextDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A token of a text, as the tokeniser gives it.
struct TextToken {
    // Longer than any number a person writes, and than any word the formats look at.
    static constexpr std::size_t kLongest = 256;

    std::string text;       // its first kLongest characters, as UTF-8
    std::size_t length = 0; // its whole length
    std::int64_t line = 0;  // the line it stands on, from 1
    // Why its line cannot be read field by field (it mixes separators), as a problem's message;
    // null when it can.
    const char* separatorProblem = nullptr;
    // What its line tells of the decimal mark of its numbers.
    DecimalMark decimalMark = DecimalMark::FullStop;
    bool TooLong() const { return length > kLongest; }
};

// Which lines that hold a tab a format reads as tab-separated, as a spreadsheet's "Text (Tab
// delimited)" and "Unicode Text" save its rows: those that, split at their tabs, have exactly
// `fields` fields (at least as many, where moreFields; empty fields at the end do not count),
// the first `fields` of them each in the characters of a number alone, where numbers. Any other
// line reads with its tabs as blanks, as it always has; so a file of blanks and tabs reads as
// before but for a line whose tabs give just the format's fields: a record of the table, or a
// peak line whose first three numbers the blanks would give alike.
struct TabSeparatedLines {
    std::size_t fields = 0; // 0: no line is read as tab-separated
    bool moreFields = false;
    bool numbers = false;
};

// The tokens of a decoded text, line by line. They are separated as a spreadsheet's "Save as
// CSV" or a person writes them, by the first separator after the line's first token:
//   white space  tokens are separated by blanks and tabs, exactly as they stand
//   a comma      fields are separated by commas (numbers have a full stop)
//   a semicolon  fields are separated by semicolons; a number's decimal comma reads as a full
//                stop ("2,551" as "2.551")
//   a tab        on a line of the format's TabSeparatedLines: fields are separated by tabs, and
//                the line's numbers tell its decimal mark (DecimalMark)
// A field may stand in double quotes ("" inside them is one quote; a line end ends the field
// all the same), which then do not count as part of it, nor do the blanks around a field; an empty
// field is a token of no text, but the empty fields at the end of a line, and a line of separators
// alone, are not tokens. A token of a line that also has the other separator carries the problem
// (SeparatorProblem) that says so. Each token costs the same time however long its line (a line
// that may be tab-separated is read twice: once to tell, then for its tokens), and what a line
// holds is told apart wherever the decoder's chunks end.
class TTokeniser {
  public:
    explicit TTokeniser(TTextDecoder& decoded) : text(decoded) {}

    // Starts again on line 1, for a text begun anew.
    void Restart();
    // The lines with tabs to read as tab-separated from now on; none at first.
    void ReadTabSeparated(const TabSeparatedLines& lines) { tabLines = lines; }
    // The next token on the current line; false at its end, which is left for SkipLine.
    bool NextOnLine(TextToken& token);
    // The next token, on this line or a later one; false at the end of the text.
    bool Next(TextToken& token);
    // Passes over the rest of the current line and its line end.
    void SkipLine();
    // Whether the text has ended (or reading it broke off).
    bool AtEnd() { return !text.Available(); }
    // The line of the reading position, from 1.
    std::int64_t Line() const { return line; }

  private:
    // How the tokens of the current line are separated; Unknown until its first token ends.
    enum class Separator { Unknown, Blanks, Comma, Semicolon, Tabs };
    // What a line that starts with a separator holds from there on.
    enum class Leading { SeparatorsAlone, EmptyFields, Tokens };

    void StartLine();
    void SettleLine();
    bool MayHoldTab() const;
    bool ReadsAsTabSeparated(LineDecimalMark& marks);
    char Mark() const;
    int Peek();
    void Take();
    void SkipBlanks(bool lineEndsToo);
    bool StopsToken(char c) const;
    bool TokenHere(TextToken& token, bool& lineOver);
    bool DueEmptyField(TextToken& token);
    bool EmptyFieldsAfterSeparator(TextToken& token, bool& lineOver);
    Leading LeadingSeparators();
    void ReadUnquoted(TextToken& token);
    void ReadQuoted(TextToken& token);
    void EndField(TextToken& token);

    TTextDecoder& text;
    TabSeparatedLines tabLines;
    std::int64_t line = 1;
    bool lineSettled = false; // whether the current line is known to be tab-separated or not
    DecimalMark lineMark = DecimalMark::FullStop;
    Separator separator = Separator::Unknown;
    bool fieldDue = false;             // a separator was taken: a field (maybe empty) follows
    bool leadingSettled = false;       // the separators the line starts with hold tokens
    std::uint64_t emptyFieldsDue = 0;  // empty fields passed over and not yet handed out
    const char* lineProblem = nullptr; // the separator problem of the current line
};
