#pragma once

#include "CommitFile.h"
#include "CommitRecord.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Files that replace others all at once or not at all. Each is written under a temporary name
// beside the file it is to replace; once all are whole, they are put on the disk and each
// replaces its file in one step, so that every name holds its old file or its new one at every
// instant. The commit file of the working folder, held from the first Stage on, keeps the other
// programs out and records the commit before the first file is replaced: should a crash cut
// it short, the next run completes or undoes it (RecoverStagedFiles). Until the commit, and
// whenever a step fails, every file they are to replace stays as it was.
class TStagedFiles {
  public:
    TStagedFiles() = default;
    // Removes the temporaries of a set never committed, or whose commit failed.
    ~TStagedFiles();
    TStagedFiles(const TStagedFiles&) = delete;
    TStagedFiles& operator=(const TStagedFiles&) = delete;

    // Creates an empty temporary file beside target (a UTF-8 name; a symbolic link's file when
    // it is one), under a name of its own, and returns that name to write it under; "" with
    // why set when it cannot be created: the system's reason, another program holds the
    // commit file, a crash left a commit to settle first, or target is a file staged already
    // under another name.
    std::string Stage(const std::string& target, std::string& why);
    // Puts every staged file in the place of its target. A stop waits for it (TCommitSection).
    // When a step fails, the files replaced are put back, every target is as it was, and the
    // result is false with failedTarget and why (the system's reason) set.
    bool Commit(std::string& failedTarget, std::string& why);
    // How many files were staged.
    std::size_t Count() const { return files.size(); }

  private:
    bool HoldCommitFile(std::string& why);
    std::string StagedUnderAnotherName(const std::string& file,
                                       const std::optional<FileIdentity>& identity) const;
    bool Prepare(std::string& failedTarget, std::string& why);
    bool PutInPlace(std::string& failedTarget, std::string& why);
    bool SyncFolders(std::string& failedTarget, std::string& why);
    void TakeBack(std::string& why);

    std::vector<StagedFile> files;
    std::vector<std::optional<FileIdentity>> targetIdentities; // of each staged target's file
    std::shared_ptr<TCommitFile> commitFile;
    bool committed = false; // or left for the next run to settle
};

// What RecoverStagedFiles found of a commit that a crash cut short.
enum class Recovery {
    NothingLeft, // no commit to settle, no leftover
    Completed,   // every target now has its new file
    Undone,      // every target is as it was before the commit
    Failed,      // a step failed: see the reason; the record stays for the next run
};

// Settles what a crash left in the working folder, whose commit file commitFile is: completes
// the commit it records when every new file is in place or still staged, else undoes it, and
// then removes every leftover of it, and every temporary and backup named as LeftoverName
// names them beside targets (UTF-8 names, a symbolic link's file when one is). Nothing else is
// touched. why names the file and the reason when it fails.
Recovery RecoverStagedFiles(TCommitFile& commitFile, const std::vector<std::string>& targets,
                            std::string& why);
