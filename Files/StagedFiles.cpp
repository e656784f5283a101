#include "StagedFiles.h"

#include "CommitSection.h"
#include "ErrorText.h"
#include "FileSteps.h"
#include "FullPath.h"
#include "StagedFileNames.h"
#include "StagedRecovery.h"

TStagedFiles::~TStagedFiles() {
    if (!committed)
        for (const StagedFile& file : files)
            RemoveName(file.temporary);
}

std::string TStagedFiles::Stage(const std::string& target, std::string& why) {
    if (!HoldCommitFile(why))
        return "";
    const std::string file = FileOf(target);
    const std::optional<FileIdentity> identity = IdentityOf(file);
    why = StagedUnderAnotherName(file, identity);
    if (!why.empty())
        return "";
    std::string temporary = CreateBeside(file, why);
    if (!temporary.empty()) {
        files.push_back({file, temporary, "", {}});
        targetIdentities.push_back(identity);
    }
    return temporary;
}

// Holds the commit file from the first file staged on; false, with why set, when another
// program holds it, when it cannot be made, or when it records a commit still to settle.
bool TStagedFiles::HoldCommitFile(std::string& why) {
    if (commitFile)
        return true;
    TCommitFile::Holding holding = TCommitFile::Holding::Held;
    commitFile = TCommitFile::Hold(holding, why);
    if (commitFile && !commitFile->Read().empty()) {
        commitFile.reset();
        why = std::string("a sort cut short by a crash is to be completed or undone first (") +
              TCommitFile::kName + ")";
    }
    return commitFile != nullptr;
}

// Why file may not be staged: it is the file of a target staged already, under the same name or
// another; "" when it is not.
std::string
TStagedFiles::StagedUnderAnotherName(const std::string& file,
                                     const std::optional<FileIdentity>& identity) const {
    for (std::size_t i = 0; i < files.size(); ++i)
        if (files[i].target == file || (identity && targetIdentities[i] == identity))
            return "it is " + files[i].target + " under another name";
    return "";
}

bool TStagedFiles::Commit(std::string& failedTarget, std::string& why) {
    const TCommitSection section;
    if (!section.Entered()) {
        failedTarget = files.empty() ? "" : files.front().target;
        why = "the program is ending";
        return false;
    }
    if (!Prepare(failedTarget, why) || !PutInPlace(failedTarget, why)) {
        TakeBack(why);
        return false;
    }
    committed = true;
    for (const StagedFile& file : files)
        if (!file.backup.empty())
            RemoveName(file.backup);
    // A record that stays tells the next run of a commit done: it then removes it.
    FileStep::Record(*commitFile, "");
    return true;
}

// Puts the temporaries on the disk, gives each old file a backup name, and records the commit
// on the disk: no target has changed yet.
bool TStagedFiles::Prepare(std::string& failedTarget, std::string& why) {
    for (StagedFile& file : files) {
        failedTarget = file.target;
        why = FileStep::Sync(file.temporary);
        if (!why.empty())
            return false;
        const std::optional<FileIdentity> identity = IdentityOf(file.temporary);
        if (!identity) {
            why = ReasonText(LastSystemError());
            return false;
        }
        file.staged = *identity;
        if (!NameExists(file.target))
            continue;
        file.backup = LeftoverName(file.target, "old");
        why = FileStep::Backup(file.target, file.backup);
        if (!why.empty()) {
            RemoveName(file.backup);
            file.backup.clear();
            return false;
        }
    }
    why = FileStep::Record(*commitFile, RecordText(files));
    if (!why.empty()) {
        failedTarget = TCommitFile::kName;
        return false;
    }
    return SyncFolders(failedTarget, why);
}

bool TStagedFiles::PutInPlace(std::string& failedTarget, std::string& why) {
    for (const StagedFile& file : files) {
        why = FileStep::Replace(file.temporary, file.target);
        if (!why.empty()) {
            failedTarget = file.target;
            return false;
        }
    }
    return SyncFolders(failedTarget, why);
}

bool TStagedFiles::SyncFolders(std::string& failedTarget, std::string& why) {
    why = SyncFoldersOf(files, failedTarget);
    return why.empty();
}

// After a failed step: every target back to its old file, and the backups and the record
// removed. Should that fail too, all stays for the next run to settle, and why says so.
void TStagedFiles::TakeBack(std::string& why) {
    std::string undoing;
    if (!UndoStagedFiles(files, undoing)) {
        committed = true;
        why += "; then " + undoing + "; the next sort completes or undoes this one";
        return;
    }
    for (const StagedFile& file : files)
        if (!file.backup.empty())
            RemoveName(file.backup);
    FileStep::Record(*commitFile, "");
}
