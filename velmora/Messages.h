#pragma once

#include "Text/Problem.h"

#include <string>

// What starts each line the tool writes to standard error, so that a shell user sees who speaks.
inline constexpr char kMessagePrefix[] = "velmora: ";

// Takes the cursor back to the start of the terminal's line and clears it: what clears the
// progress line, and a key's echo (^C), before a message.
inline constexpr char kClearLine[] = "\r\033[K";

// Prints "velmora: message" as a line of its own on standard error, at once (also where a
// console's standard error is buffered).
void PrintError(const std::string& message);

// From now on the messages name the files of the working folder by their full paths, as they do
// once -C has made a folder the working one, so that it is clear which folder they are in.
void NameFilesInFull();

// A file's name as messages give it: relative, its full path once NameFilesInFull was called;
// else as it stands.
std::string Named(const std::string& name);

// The same of a problem's file.
Problem Named(const Problem& problem);

// A message that begins with the relative name of a file of the working folder ("5.txt to
// 9.txt: cannot be opened ...", "vat03.txt: cannot be written ..."), the folder's full path put
// before it once NameFilesInFull was called.
std::string InFolder(const std::string& message);

// Whether standard error is a terminal that takes the line-clearing escape kClearLine. On
// Windows that is a console (the null device counts as a character device too) set to process
// such escapes.
bool ErrorIsTerminal();

// Whether standard output is a terminal (on Windows a console), where a report to "-" is shown.
bool StandardOutputIsTerminal();
