#pragma once

#include "CommitRecord.h"

#include <string>
#include <vector>

// What a failed commit and the recovery after a crash share: the undoing of a commit.

// Puts the folders of the targets of files on the disk: "" when done, else the reason, with
// failedTarget set to a target in the folder that failed.
std::string SyncFoldersOf(const std::vector<StagedFile>& files, std::string& failedTarget);
// Puts back the old file of every target that has its new one (removes it where there was
// none), then puts the folders on the disk; false with why set (the file and the reason) when
// a step fails.
bool UndoStagedFiles(const std::vector<StagedFile>& files, std::string& why);
