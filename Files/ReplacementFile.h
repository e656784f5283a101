#pragma once

#include <string>

// One file that replaces another in one step: written under a temporary name beside its target,
// put on the disk, then renamed over the target, so that the target's name holds its old file
// or its new one at every instant. A temporary never committed is removed when the object ends,
// so that one staged only as a scratch file beside the target never outlives it.
class TReplacementFile {
  public:
    TReplacementFile() = default;
    ~TReplacementFile();
    TReplacementFile(const TReplacementFile&) = delete;
    TReplacementFile& operator=(const TReplacementFile&) = delete;

    // Creates an empty temporary beside target (a UTF-8 name; a symbolic link's file when it is
    // one) and returns its name to write it under; "" with why set (the system's reason) when
    // it cannot be created.
    std::string Stage(const std::string& target, std::string& why);
    // Puts the temporary, written and closed, on the disk and renames it over its target; false
    // with why set when a step fails, the target then as it was.
    bool Commit(std::string& why);

  private:
    std::string target;
    std::string temporary;
    bool committed = false;
};
