#pragma once

#include <string>

// Windows: what velmora shows on a console of its own (started from Explorer, or with a folder
// or file dropped on it), where nobody has typed a command. Each fits, with the line that asks
// for a key, a console of 25 rows: its commands first, then what to type in a command prompt
// (cmd) for the folder at hand. program: velmora as cmd is to be given it ("velmora", or the
// quoted path of velmora.exe); folder: a full path.

// Started with no command, in folder.
std::string ConsoleHelp(const std::string& program, const std::string& folder);

// Given the folder dropped on it, or that of a file dropped on it.
std::string DroppedFolderHelp(const std::string& program, const std::string& folder);

// text as one word for cmd and the C runtime: in double quotes, with the backslashes that would
// come before the closing quote doubled, so that they do not keep it ("C:\" as "C:\\").
std::string CmdQuoted(const std::string& text);
