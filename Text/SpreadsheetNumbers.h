#pragma once

#include "Numbers.h"

#include <string>
#include <string_view>

// Numbers as spreadsheets write a file's words: with a decimal point or a decimal comma, and with
// thousands separators ("1,234.5", "1.234,5", "12.345.678,9": the first group 1 to 3 digits, not
// starting with 0, each later group exactly 3). A word is read as the very number of its digits
// without the separators. Where a lone mark could be a decimal mark or a thousands separator
// ("1,234": 1.234 or 1234) the word's line decides, and where it cannot, the word is no number.

// What a line tells of the decimal mark of its numbers.
enum class DecimalMark {
    FullStop,  // lines of blanks or of commas (and of semicolons once their decimal commas are
               // full stops): a lone comma is no decimal mark
    Comma,     // a tab-separated line whose numbers show decimal commas and no decimal points
    Unsettled, // one whose numbers show both, or only a comma that could be either
};

// The number of word on a line of mark, as ParseNumber reads it once the thousands separators
// are gone and the decimal mark is a full stop; WrongForm where the marks are out of place, or
// where the line cannot tell what a lone mark is.
Conversion ReadNumber(std::string_view word, DecimalMark mark, double& value);

// Why a word that ReadNumber does not read is not a number, going on from its quote, as
// NotOfKind says it; where its marks are the reason, the hint names them: both readings of a
// lone mark that could be either, "(1.234 with a decimal comma, or 1234 with a thousands
// separator?)", or separators out of place.
std::string NotANumberOnItsLine(std::string_view word, bool cut, DecimalMark mark);

// Whether word is written in the characters of a number alone (digits, signs, marks, e or E),
// with a digit among them.
bool InNumberCharacters(std::string_view word);

// The decimal mark that the numbers of one tab-separated line show, word by word.
class LineDecimalMark {
  public:
    void Add(std::string_view word);
    DecimalMark Mark() const;

  private:
    bool commaShown = false;    // a word reads only with a decimal comma
    bool fullStopShown = false; // a word reads only with a decimal point
    bool eitherComma = false;   // a word's lone comma could be either
};
