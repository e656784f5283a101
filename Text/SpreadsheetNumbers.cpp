#include "SpreadsheetNumbers.h"

namespace {

// A word read with one decimal mark and the other mark as the thousands separator.
struct Reading {
    bool valid = false;   // the word has the form of a number so read
    bool grouped = false; // it has thousands separators
    bool decimal = false; // it has its decimal mark
    std::string plain;    // its number without separators, with a full stop: "1234.5"
};

std::size_t SkipDigits(std::string_view word, std::size_t at) {
    while (at < word.size() && IsDigit(word[at]))
        ++at;
    return at;
}

// The groups after the first, each a separator and three digits, from at on; false when one
// is not.
bool TakeGroups(std::string_view word, char separator, std::size_t& at, std::string& plain) {
    while (at < word.size() && word[at] == separator) {
        const std::size_t end = SkipDigits(word, at + 1);
        if (end - at != 4)
            return false;
        plain += word.substr(at + 1, 3);
        at = end;
    }
    return true;
}

Reading ReadAs(std::string_view word, char decimal, char separator) {
    Reading reading;
    std::size_t at = !word.empty() && (word[0] == '+' || word[0] == '-') ? 1 : 0;
    const std::size_t whole = at;
    at = SkipDigits(word, at);
    reading.plain = word.substr(0, at);
    if (at < word.size() && word[at] == separator) {
        if (at - whole > 3 || at == whole || word[whole] == '0' ||
            !TakeGroups(word, separator, at, reading.plain))
            return reading;
        reading.grouped = true;
    }
    const bool wholeDigits = at > whole;
    if (at < word.size() && word[at] == decimal) {
        reading.decimal = true;
        const std::size_t end = SkipDigits(word, at + 1);
        reading.plain += '.';
        reading.plain += word.substr(at + 1, end - at - 1);
        if (!wholeDigits && end == at + 1)
            return reading;
        at = end;
    } else if (!wholeDigits) {
        return reading;
    }
    reading.plain += word.substr(at); // an exponent, or what makes it no number
    double value = 0;
    reading.valid = ParseNumber(reading.plain, value) != Conversion::WrongForm;
    return reading;
}

// The word read both ways: with a decimal point and with a decimal comma.
struct Readings {
    explicit Readings(std::string_view word)
        : point(ReadAs(word, '.', ',')), comma(ReadAs(word, ',', '.')) {}
    // A lone mark that could be a decimal mark or a thousands separator.
    bool Either() const { return point.valid && comma.valid && point.plain != comma.plain; }

    Reading point;
    Reading comma;
};

// The reading that a line of mark takes; null when it takes none.
const Reading* Chosen(const Readings& word, DecimalMark mark) {
    if (word.Either()) {
        if (mark == DecimalMark::Comma)
            return &word.comma;
        return mark == DecimalMark::FullStop && word.point.decimal ? &word.point : nullptr;
    }
    if (word.point.valid)
        return &word.point;
    if (!word.comma.valid)
        return nullptr;
    // A line of full stops takes a decimal comma only where thousands separators show it.
    const bool shown = word.comma.grouped && word.comma.decimal;
    return mark != DecimalMark::FullStop || shown ? &word.comma : nullptr;
}

std::size_t Count(std::string_view word, char c) {
    std::size_t count = 0;
    for (const char each : word)
        count += each == c ? 1 : 0;
    return count;
}

} // namespace

Conversion ReadNumber(std::string_view word, DecimalMark mark, double& value) {
    const Readings readings(word);
    const Reading* const chosen = Chosen(readings, mark);
    return chosen ? ParseNumber(chosen->plain, value) : Conversion::WrongForm;
}

std::string NotANumberOnItsLine(std::string_view word, bool cut, DecimalMark mark) {
    const Readings readings(word);
    if (cut)
        return NotOfKind(word, cut, "a number");
    if (Chosen(readings, mark)) // of a number's form, yet out of range
        return "is not a number";
    if (readings.Either()) {
        const bool comma = readings.comma.decimal;
        const Reading& decimal = comma ? readings.comma : readings.point;
        const Reading& grouped = comma ? readings.point : readings.comma;
        return "is not a number (" + decimal.plain + " with a decimal " +
               (comma ? "comma" : "point") + ", or " + grouped.plain +
               " with a thousands separator?)";
    }
    const std::size_t commas = Count(word, ',');
    if (!readings.point.valid && !readings.comma.valid && InNumberCharacters(word) && commas > 0 &&
        (commas > 1 || Count(word, '.') > 0))
        return "is not a number (thousands separators out of place? they stand between groups of "
               "three digits, before the decimal mark)";
    return NotOfKind(word, cut, "a number");
}

bool InNumberCharacters(std::string_view word) {
    bool digit = false;
    for (const char c : word) {
        if (!IsDigit(c) && c != '+' && c != '-' && c != '.' && c != ',' && c != 'e' && c != 'E')
            return false;
        digit = digit || IsDigit(c);
    }
    return digit;
}

void LineDecimalMark::Add(std::string_view word) {
    const Readings readings(word);
    if (readings.Either())
        eitherComma = eitherComma || readings.comma.decimal;
    else if (readings.point.valid && readings.point.decimal && !readings.comma.valid)
        fullStopShown = true;
    else if (readings.comma.valid && readings.comma.decimal && !readings.point.valid)
        commaShown = true;
}

DecimalMark LineDecimalMark::Mark() const {
    if (commaShown != fullStopShown)
        return commaShown ? DecimalMark::Comma : DecimalMark::FullStop;
    return commaShown || eitherComma ? DecimalMark::Unsettled : DecimalMark::FullStop;
}
