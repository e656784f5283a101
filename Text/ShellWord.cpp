#include "ShellWord.h"

#include <algorithm>
#include <string_view>

namespace {

// Whether no shell reads anything in word but the word itself.
bool PlainWord(std::string_view word, std::string_view marks) {
    return !word.empty() && std::all_of(word.begin(), word.end(), [marks](char c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        return letter || digit || marks.find(c) != std::string_view::npos;
    });
}

// word in double quotes as the C runtime reads an argument back: a " within as \", and the
// backslashes before a " (or before the closing one) doubled.
std::string RuntimeQuoted(std::string_view word) {
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : word) {
        if (c == '\\') {
            ++backslashes;
        } else if (c == '"') {
            quoted.append(2 * backslashes + 1, '\\');
            backslashes = 0;
        } else {
            quoted.append(backslashes, '\\');
            backslashes = 0;
        }
        if (c != '\\')
            quoted += c;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

} // namespace

std::string PosixShellWord(const std::string& word) {
    if (PlainWord(word, "_-.,/:@+="))
        return word;
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string CmdShellWord(const std::string& word) {
    if (PlainWord(word, "_-.,\\/:@+"))
        return word;
    std::string quoted = RuntimeQuoted(word);
    if (word.find_first_of("\"%") == std::string::npos)
        return quoted; // within its quotes cmd reads nothing
    std::string escaped;
    for (const char c : quoted) {
        if (std::string_view("\"%!^&|<>()").find(c) != std::string_view::npos)
            escaped += '^';
        escaped += c;
    }
    return escaped;
}

std::string ShellWord(const std::string& word) {
#ifdef _WIN32
    return CmdShellWord(word);
#else
    return PosixShellWord(word);
#endif
}
