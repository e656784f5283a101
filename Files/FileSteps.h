#pragma once

#include <string>

class TCommitFile;

// The steps of a commit of staged files that change what is on the disk, each a file call that
// may fail or be cut short by a crash. Each returns "" when done, else the system's reason.
// TStagedFiles and its recovery take every such step through FileStep, which takes it through
// SystemStep.
namespace FileStep {
// Puts name's data and size on the disk.
std::string Sync(const std::string& name);
// Gives file a second name, backup (a hard link), or where the file system has no links a copy
// put on the disk.
std::string Backup(const std::string& file, const std::string& backup);
// Writes text as the whole of the commit file and puts it on the disk.
std::string Record(TCommitFile& commitFile, const std::string& text);
// Renames from over to in one step: to names its old file or from's, never nothing.
std::string Replace(const std::string& from, const std::string& to);
// Puts the names in folder on the disk.
std::string SyncFolder(const std::string& folder);
} // namespace FileStep

namespace SystemStep {
std::string Sync(const std::string& name);
std::string Backup(const std::string& file, const std::string& backup);
std::string Record(TCommitFile& commitFile, const std::string& text);
std::string Replace(const std::string& from, const std::string& to);
std::string SyncFolder(const std::string& folder);
} // namespace SystemStep
