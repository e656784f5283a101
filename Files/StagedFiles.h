#pragma once

#include <string>
#include <vector>

// Files that replace others all at once or not at all. Each is written under a temporary name
// beside the file it is to replace, and only once all are whole do they take their places;
// until then, and whenever a step fails, every file they are to replace stays as it was.
class TStagedFiles {
  public:
    TStagedFiles() = default;
    // Removes the temporaries of a set never committed, or whose commit failed.
    ~TStagedFiles();
    TStagedFiles(const TStagedFiles&) = delete;
    TStagedFiles& operator=(const TStagedFiles&) = delete;

    // Creates an empty temporary file beside target (a UTF-8 name; a symbolic link's file when
    // it is one), under a name that no file had, and returns that name to write it under; ""
    // with why set to the system's reason when it cannot be created.
    std::string Stage(const std::string& target, std::string& why);
    // Puts every staged file in the place of its target. When a move fails, the ones made
    // are taken back, every target is as it was, and the result is false with failedTarget
    // and why (the system's reason) set.
    bool Commit(std::string& failedTarget, std::string& why);
    // Puts the one file staged in the place of its target in a single step, renamed over it,
    // so that the target is at every instant its old file or its new one; false with why (the
    // system's reason) set when that fails, the target then as it was.
    bool CommitSingle(std::string& why);
    // How many files were staged.
    std::size_t Count() const { return files.size(); }

  private:
    struct Staged {
        std::string temporary;
        std::string target;
        std::string aside; // the target's old file while the commit runs; "" when it had none
    };
    bool MoveTargetsAside(std::string& failedTarget, std::string& why);
    bool MoveTemporariesIn(std::string& failedTarget, std::string& why);
    void PutTargetsBack(std::size_t count);
    void RemoveAll(const std::string Staged::*name);

    std::vector<Staged> files;
    bool committed = false;
};
