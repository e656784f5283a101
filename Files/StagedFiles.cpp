#include "StagedFiles.h"

#include "CommitSection.h"
#include "ErrorText.h"
#include "FileSteps.h"
#include "FullPath.h"
#include "StagedFileNames.h"
#include "StagedRecovery.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// How many random names a temporary tries before giving up.
constexpr int kNameTries = 10;

#ifdef _WIN32

// Creates the file name, which must not exist: no error when done.
SystemError CreateNew(const std::string& name) {
    ClearSystemError();
    const int descriptor =
        _wopen(OpeningPath(name).c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_NOINHERIT,
               _S_IREAD | _S_IWRITE);
    if (descriptor < 0)
        return LastSystemError();
    _close(descriptor);
    return {};
}

#else

SystemError CreateNew(const std::string& name) {
    const int descriptor = open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return LastSystemError();
    close(descriptor);
    return {};
}

#endif

// A new, empty temporary beside file; "" with why set when none can be made.
std::string CreateBeside(const std::string& file, std::string& why) {
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        std::string name = LeftoverName(file, "new");
        const SystemError error = CreateNew(name);
        if (error.error == 0)
            return name;
        if (error.error != EEXIST) {
            why = ReasonText(error);
            return "";
        }
    }
    why = ErrorText(EEXIST);
    return "";
}

} // namespace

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
