#include "StagingFolder.h"

TStagingFolder::TStagingFolder(const std::vector<std::string>& targets) {
    TCommitFile::Holding holding = TCommitFile::Holding::Held;
    std::string why;
    commitFile = TCommitFile::Hold(holding, why);
    if (holding == TCommitFile::Holding::HeldElsewhere)
        refusal = std::string(TCommitFile::kName) + ": " + why;
    if (!commitFile)
        return;
    recovered = RecoverStagedFiles(*commitFile, targets, why);
    if (recovered == Recovery::Failed)
        refusal = why;
}
