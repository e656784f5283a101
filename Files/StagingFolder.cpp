#include "StagingFolder.h"

TStagingFolder::TStagingFolder(const std::vector<std::string>& targets)
    : commitFile(TCommitFile::Hold(holding, refusal)) {
    if (holding == TCommitFile::Holding::HeldElsewhere)
        refusal = std::string(TCommitFile::kName) + ": " + refusal;
    if (!commitFile) {
        // Where no commit file can be made, staging fails and says why.
        if (holding == TCommitFile::Holding::Unmade)
            refusal.clear();
        return;
    }
    recovered = RecoverStagedFiles(*commitFile, targets, refusal);
    if (recovered != Recovery::Failed)
        refusal.clear();
}
