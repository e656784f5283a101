#pragma once

#include "CommitRecord.h"

#include <string>
#include <vector>

// What staging and its recovery share: plain looks at names, and the undoing of a commit.

// The file that writing to target reaches: a symbolic link's own file.
std::string FileOf(const std::string& target);
bool NameExists(const std::string& name);
// Removes the file name, if there is one.
void RemoveName(const std::string& name);

// Puts the folders of the targets of files on the disk: "" when done, else the reason, with
// failedTarget set to a target in the folder that failed.
std::string SyncFoldersOf(const std::vector<StagedFile>& files, std::string& failedTarget);
// Puts back the old file of every target that has its new one (removes it where there was
// none), then puts the folders on the disk; false with why set (the file and the reason) when
// a step fails.
bool UndoStagedFiles(const std::vector<StagedFile>& files, std::string& why);
