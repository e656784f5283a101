#include "FileSteps.h"

// The steps as the system takes them. A test program may link its own definitions instead, to
// fail or cut short the step of its choice.

std::string FileStep::Sync(const std::string& name) {
    return SystemStep::Sync(name);
}

std::string FileStep::Backup(const std::string& file, const std::string& backup) {
    return SystemStep::Backup(file, backup);
}

std::string FileStep::Record(TCommitFile& commitFile, const std::string& text) {
    return SystemStep::Record(commitFile, text);
}

std::string FileStep::Replace(const std::string& from, const std::string& to) {
    return SystemStep::Replace(from, to);
}

std::string FileStep::SyncFolder(const std::string& folder) {
    return SystemStep::SyncFolder(folder);
}
