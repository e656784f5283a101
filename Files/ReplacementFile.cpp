/*
 * Keeps at most one temporary at a time: staging again, or ending uncommitted, removes the one
 * before.
 */
#include "ReplacementFile.h"

#include "FileSteps.h"
#include "StagedFileNames.h"

TReplacementFile::~TReplacementFile() {
    if (!committed && !temporary.empty())
        RemoveName(temporary);
}

std::string TReplacementFile::Stage(const std::string& name, std::string& why) {
    if (!committed && !temporary.empty())
        RemoveName(temporary);
    committed = false;
    target = FileOf(name);
    temporary = CreateBeside(target, why);
    return temporary;
}

bool TReplacementFile::Commit(std::string& why) {
    // Synced before the rename, or a crash could leave the target's name on incomplete contents.
    why = FileStep::Sync(temporary);
    if (why.empty())
        why = FileStep::Replace(temporary, target);
    committed = why.empty();
    return committed;
}
