#pragma once

#include <string>

// text as one word of a command typed into the system's shell, for a command that a message
// shows: in double quotes for cmd on Windows (a trailing backslash doubled, so that it does not
// take the closing quote), in single quotes for a POSIX shell elsewhere (a single quote in it
// as '\''). cmd still expands %NAME% within quotes; Windows names hold no double quote.
std::string ShellQuoted(const std::string& text);
