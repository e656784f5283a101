/*
 * Wraps text in the quotes of the system's shell, escaping what would end them early.
 */
#include "ShellQuoted.h"

std::string ShellQuoted(const std::string& text) {
#ifdef _WIN32
    std::string quoted = "\"" + text;
    for (auto c = text.rbegin(); c != text.rend() && *c == '\\'; ++c)
        quoted += '\\';
    return quoted + "\"";
#else
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
#endif
}
