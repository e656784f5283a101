#pragma once

#include "CommitFile.h"
#include "StagedFiles.h"

#include <memory>
#include <string>
#include <vector>

// The working folder made ready for a program's staged files: its commit file held for this
// process as long as the object lives, so that no other program writes them meanwhile, and
// what a crash left there settled (RecoverStagedFiles). A folder where no commit file can be
// made is ready all the same: nothing can be staged there, which staging then says.
class TStagingFolder {
  public:
    // targets: the files that the program stages there (UTF-8 names).
    explicit TStagingFolder(const std::vector<std::string>& targets);

    // Whether the files may be staged: false when another program holds the commit file, or a
    // commit that a crash cut short could not be settled.
    bool Ready() const { return refusal.empty(); }
    // Why the files may not be staged, as "file: reason"; "" when they may. Recovered() is
    // Failed when the recovery failed, and else the commit file is held elsewhere and nothing was
    // touched.
    const std::string& Refusal() const { return refusal; }
    // What was found of a commit that a crash cut short.
    Recovery Recovered() const { return recovered; }

  private:
    TCommitFile::Holding holding = TCommitFile::Holding::Held;
    std::string refusal;
    std::shared_ptr<TCommitFile> commitFile;
    Recovery recovered = Recovery::NothingLeft;
};
