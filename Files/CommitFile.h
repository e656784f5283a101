#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The commit file of the working folder: the record of a commit of staged files under way,
// which the next run reads should a crash cut the commit short, and the lock that lets one
// program at a time write staged files there. Held open and locked while it is held (on
// Windows shared for reading only), and removed when the last holder lets it go. A file that
// stays after a crash is found by its name, and then holds the record of the commit it cut
// short, or nothing.
class TCommitFile {
  public:
    static constexpr const char* kName = "~staged-files.commit";
    // Why another program's commit file is not held.
    static constexpr const char* kHeldElsewhere =
        "is being written by another program (another sort of this folder)";

    enum class Holding {
        Held,          // held by this process
        HeldElsewhere, // another program holds it
        Unmade,        // the file cannot be made or opened: see the reason
    };
    // The commit file of the working folder, held for this process: the one it holds already
    // when it holds one. nullptr when it is not held, with holding and why set.
    static std::shared_ptr<TCommitFile> Hold(Holding& holding, std::string& why);

    ~TCommitFile();
    TCommitFile(const TCommitFile&) = delete;
    TCommitFile& operator=(const TCommitFile&) = delete;

    // The whole file as it stands; "" when empty or unreadable.
    std::string Read();
    // Makes text the whole file, on the disk: "" when done, else the system's reason.
    std::string Write(const std::string& text);

  private:
    explicit TCommitFile(std::intptr_t opened) : handle(opened) {}
    std::intptr_t handle; // a descriptor, on Windows a HANDLE
};
