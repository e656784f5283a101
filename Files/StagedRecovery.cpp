/*
 * Finishes or reverses a commit that was cut short, working from the record in the commit file. A
 * target whose identity equals the recorded identity of its new file has been replaced; any other
 * has not. Settle uses this to choose between completing and undoing, and RecoverStagedFiles then
 * removes leftovers and empties the record last. Because each step looks at what is on the disk, a
 * recovery that is itself cut short can be run again.
 */
#include "StagedRecovery.h"

#include "CommitFile.h"
#include "FileSteps.h"
#include "FullPath.h"
#include "StagedFileNames.h"
#include "StagedFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// Syncs each folder once, at the first file that lies in it: for targets a/1, b/2 and a/3 it syncs
// a, then b, and skips the third. It stops at the first folder that fails.
std::string SyncFoldersOf(const std::vector<StagedFile>& files, std::string& failedTarget) {
    for (const StagedFile& file : files) {
        const std::vector<std::string> folder = FoldersOf({file.target});
        bool synced = false;
        for (const StagedFile& earlier : files) {
            // Only files before this one count, so the search ends on reaching the file itself.
            if (&earlier == &file)
                break;
            synced = synced || FoldersOf({earlier.target}) == folder;
        }
        if (synced)
            continue;
        std::string why = FileStep::SyncFolder(folder.front());
        if (!why.empty()) {
            failedTarget = file.target;
            return why;
        }
    }
    return "";
}

namespace {

// Puts the folders of files on the disk; false with why set (a file and the reason) when it
// fails.
bool SyncedFolders(const std::vector<StagedFile>& files, std::string& why) {
    std::string failedTarget;
    why = SyncFoldersOf(files, failedTarget);
    if (why.empty())
        return true;
    why = failedTarget + ": its folder cannot be put on the disk: " + why;
    return false;
}

} // namespace

bool UndoStagedFiles(const std::vector<StagedFile>& files, std::string& why) {
    for (const StagedFile& file : files) {
        // This target still has its old file, was put back by an earlier try, or is missing: there
        // is nothing to undo.
        if (IdentityOf(file.target) != file.staged)
            continue;
        // No backup was made because the target did not exist, so undoing means removing the new
        // file.
        if (file.backup.empty()) {
            RemoveName(file.target);
            continue;
        }
        // The backup is renamed over the new file, which uses up the backup's name.
        why = FileStep::Replace(file.backup, file.target);
        if (!why.empty()) {
            why = std::string(file.target).append(": cannot be put back: ").append(why);
            return false;
        }
    }
    return SyncedFolders(files, why);
}

namespace {

// Completes the commit of files when every new file is in place or still staged; else undoes it.
Recovery Settle(const std::vector<StagedFile>& files, std::string& why) {
    // A rename keeps a file's identity, so each new file is found under its temporary name or as
    // its target. If three files were staged and the crash came after the first rename, the first
    // matches by identity and the other two by name, and the commit is completed. One new file
    // found in neither place makes the whole set go back.
    const bool completable = std::all_of(files.begin(), files.end(), [](const StagedFile& file) {
        return NameExists(file.temporary) || IdentityOf(file.target) == file.staged;
    });
    if (!completable)
        return UndoStagedFiles(files, why) ? Recovery::Undone : Recovery::Failed;
    for (const StagedFile& file : files) {
        // Its new file is in place already.
        if (!NameExists(file.temporary))
            continue;
        why = FileStep::Replace(file.temporary, file.target);
        if (!why.empty()) {
            why = std::string(file.target).append(": cannot be replaced: ").append(why);
            return Recovery::Failed;
        }
    }
    return SyncedFolders(files, why) ? Recovery::Completed : Recovery::Failed;
}

// A target's file, by its folder and its name, taken apart once: the folders may hold many other
// files.
struct OwnFile {
    std::string folder;
    std::string name;
};

std::vector<OwnFile> OwnFilesOf(const std::vector<std::string>& targets) {
    std::vector<OwnFile> files;
    files.reserve(targets.size());
    for (const std::string& target : targets) {
        // Temporaries and backups are made beside the file that a symbolic link leads to, so that
        // is where they are looked for.
        const std::string file = FileOf(target);
        files.push_back({FoldersOf({file}).front(), Utf8Of(PathFromUtf8(file).filename())});
    }
    return files;
}

// Removes the temporaries and backups that files name, and every leftover beside targets by its
// name; whether there was any.
bool RemoveLeftovers(const std::vector<StagedFile>& files,
                     const std::vector<std::string>& targets) {
    std::vector<std::string> leftovers;
    // The recorded names are taken separately, since the record may name files that are not among
    // targets.
    for (const StagedFile& file : files)
        for (const std::string* name : {&file.temporary, &file.backup})
            if (!name->empty() && NameExists(*name))
                leftovers.push_back(*name);
    const std::vector<OwnFile> ownFiles = OwnFilesOf(targets);
    std::vector<std::string> folders;
    for (const OwnFile& file : ownFiles)
        if (std::find(folders.begin(), folders.end(), file.folder) == folders.end())
            folders.push_back(file.folder);
    for (const std::string& folder : folders) {
        std::error_code error;
        // A folder that cannot be opened gives an empty listing and is passed over.
        for (const fs::directory_entry& entry :
             fs::directory_iterator(OpeningPath(folder), error)) {
            const std::string name = Utf8Of(entry.path().filename());
            const bool ours =
                std::any_of(ownFiles.begin(), ownFiles.end(), [&](const OwnFile& file) {
                    // The folder is compared as well as the name: targets in different folders may
                    // share a file name, and only a leftover beside its own target counts.
                    return file.folder == folder && IsLeftoverOf(name, file.name);
                });
            if (ours)
                leftovers.push_back(Utf8Of(entry.path()));
        }
    }
    // Removed only after the listing is done, so that the folders do not change while they are
    // read. A name gathered twice does no harm, as RemoveName ignores errors.
    for (const std::string& leftover : leftovers)
        RemoveName(leftover);
    return !leftovers.empty();
}

} // namespace

Recovery RecoverStagedFiles(TCommitFile& commitFile, const std::vector<std::string>& targets,
                            std::string& why) {
    const std::string text = commitFile.Read();
    std::vector<StagedFile> files;
    Recovery outcome = Recovery::NothingLeft;
    if (!text.empty()) {
        // A record cut short was being written before any target changed.
        const std::optional<std::vector<StagedFile>> record = ReadRecord(text);
        // The assignment also hands the recorded files to RemoveLeftovers below.
        outcome = record ? Settle(files = *record, why) : Recovery::Undone;
        // Returns before anything is removed: the record, temporaries and backups are what a later
        // run needs to try again.
        if (outcome == Recovery::Failed)
            return outcome;
    }
    // Must follow Settle, which still needs the temporaries and backups. Leftovers without a
    // record come from files staged but never committed, which counts as undone.
    if (RemoveLeftovers(files, targets) && outcome == Recovery::NothingLeft)
        outcome = Recovery::Undone;
    if (!text.empty()) {
        why = FileStep::Record(commitFile, "");
        if (!why.empty()) {
            why = std::string(TCommitFile::kName) + ": cannot be written: " + why;
            return Recovery::Failed;
        }
    }
    return outcome;
}
