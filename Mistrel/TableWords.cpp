#include "TableWords.h"

namespace {

bool IsSpace(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

void TableWords::SkipLine() try {
    int c = buffer.sgetc();
    while (c != std::char_traits<char>::eof() && c != '\n')
        c = buffer.snextc();
    if (c == '\n') {
        buffer.sbumpc();
        ++line;
    }
} catch (const std::ios_base::failure&) {
    readError = true;
}

bool TableWords::Next(std::string& word) try {
    if (readError)
        return false;
    int c = buffer.sgetc();
    for (; IsSpace(c); c = buffer.snextc())
        if (c == '\n')
            ++line;
    if (c == std::char_traits<char>::eof())
        return false;
    word.clear();
    do {
        word.push_back(static_cast<char>(c));
        c = buffer.snextc();
    } while (c != std::char_traits<char>::eof() && !IsSpace(c));
    return true;
} catch (const std::ios_base::failure&) {
    readError = true; // the buffer throws on a read error
    return false;
}
