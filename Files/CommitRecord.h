#pragma once

#include "FileIdentity.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One file of a commit: the file it replaces, the temporary that replaces it, and the second
// name that keeps the old file until the commit is done.
struct StagedFile {
    std::string target;
    std::string temporary;
    std::string backup;  // "" when the target had no file
    FileIdentity staged; // the temporary's, which the target has once replaced
};

// The commit file's text for files, ending in a line that says it is whole.
std::string RecordText(const std::vector<StagedFile>& files);
// The files of a record; nullopt when the record is not whole (a crash cut its writing short).
std::optional<std::vector<StagedFile>> ReadRecord(const std::string& text);

// A name for a leftover of file that no user gives: file's name, the process's number and a
// random part, then kind ("new": a temporary; "old": a backup).
std::string LeftoverName(const std::string& file, const char* kind);
// Whether name (without its folder) is a name that LeftoverName gives for a file named fileName.
bool IsLeftoverOf(std::string_view name, std::string_view fileName);

// The folders that hold the targets of files, each once ("." for the working folder).
std::vector<std::string> FoldersOf(const std::vector<std::string>& targets);
