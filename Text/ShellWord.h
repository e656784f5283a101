#pragma once

#include <string>

// How a command that a person copies into the system's shell gives word as one argument, as
// the program reads it: on Windows for cmd (and the C runtime's reading of the command line),
// elsewhere for a POSIX shell. A word of letters, digits and the marks no shell reads
// ("report.txt", "/home/lab/run_1") is given as it is.
std::string ShellWord(const std::string& word);

// The same for a POSIX shell, on every system: in single quotes, each ' within as '\''.
std::string PosixShellWord(const std::string& word);

// The same for cmd, on every system: in double quotes, read back by the C runtime as one
// argument; a word holding " or % has each of cmd's special characters escaped with ^, so
// that cmd neither expands a variable nor ends the quotes.
std::string CmdShellWord(const std::string& word);
