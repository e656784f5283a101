#pragma once

#include <string>
#include <vector>

// The working folder, in which the programs read and write their files by name, and the folder
// that a program's command line names for it.

// The status with which a program ends when its command line names no folder it can work in:
// nothing was done, as with the batch tool's status 2.
constexpr int kExitFolderRefused = 2;

// Makes the folder that arguments (a program's arguments, ParamStr(1) on) name the working
// folder; without arguments the working folder stays as it is. program names the program in
// messages. table, when not empty, is the name of the file that the program reads in its
// folder; that file (existing or not) may be given in the folder's place. Returns an empty text
// when done; otherwise the working folder stays as it is, and the text says why, for the
// standard error box: the folder named, by its full path, and the reason.
std::string EnterFolderArgument(const std::vector<std::string>& arguments,
                                const std::string& program, const std::string& table = {});

// The same for the program's own command line.
std::string EnterFolderOfCommandLine(const std::string& program, const std::string& table = {});
