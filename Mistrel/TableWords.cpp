/*
 * Cuts the stream into words through one chunk that is refilled in place: the readers share the
 * position at, and Available loads new characters only once at has reached size.
 */
#include "TableWords.h"

namespace {

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

bool TableWords::Available() {
    if (at < size)
        return true;
    if (readError)
        return false;
    try {
        size = static_cast<std::size_t>(
            buffer.sgetn(chunk.data(), static_cast<std::streamsize>(chunk.size())));
    } catch (const std::ios_base::failure&) {
        readError = true; // the buffer throws on a read error
        size = 0;
    }
    at = 0;
    return size > 0;
}

void TableWords::SkipLine() {
    while (Available()) {
        if (chunk[at++] == '\n') {
            ++line;
            return;
        }
    }
}

bool TableWords::Next(std::string& word) {
    for (;; ++at) {
        if (!Available())
            return false;
        if (!IsSpace(chunk[at]))
            break;
        if (chunk[at] == '\n')
            ++line;
    }
    word.clear();
    // A word may straddle two chunks, so the part up to size is appended before Available
    // overwrites it: "ab" ending one chunk and "c " opening the next give "abc".
    do {
        const std::size_t start = at;
        while (at < size && !IsSpace(chunk[at]))
            ++at;
        word.append(&chunk[start], at - start);
    } while (at == size && Available() && !IsSpace(chunk[at]));
    return true;
}

bool TableWords::NextOnLine(std::string& word) {
    for (;; ++at) {
        if (!Available() || chunk[at] == '\n')
            return false;
        // Next starts on this very character, so it cannot run on to a later line.
        if (!IsSpace(chunk[at]))
            return Next(word);
    }
}
