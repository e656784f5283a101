#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The working folder, in which the programs read and write their files by name, and the folder
// that a program's command line names for it.

// The files that a program reads in its folder, any of which (existing or not) may be given in
// the folder's place: how messages name them ("Testdata.txt", "a run file") and which file
// names are theirs; empty, none.
struct TFolderFiles {
    // The one file of that name; none for "".
    static TFolderFiles Named(const std::string& fileName);

    std::string description;
    std::function<bool(std::string_view fileName)> names;
    bool Empty() const { return !names; }
};

// Makes the folder that arguments (a program's arguments, ParamStr(1) on) name the working
// folder; without arguments the working folder stays as it is. program names the program in
// messages; a file of files may be given in the folder's place. Returns an empty text when
// done; otherwise the working folder stays as it is, and the text says why, for the standard
// error box: the folder named, by its full path, and the reason. When one of files was given,
// its name (without the folder) goes to fileGiven, if there is one.
std::string EnterFolderArgument(const std::vector<std::string>& arguments,
                                const std::string& program, const TFolderFiles& files = {},
                                std::string* fileGiven = nullptr);

// The same for the program's own command line.
std::string EnterFolderOfCommandLine(const std::string& program, const TFolderFiles& files = {},
                                     std::string* fileGiven = nullptr);
