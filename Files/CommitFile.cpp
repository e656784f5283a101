#include "CommitFile.h"

#include "ErrorText.h"
#include "FullPath.h"

#include <mutex>
#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The one commit file this process holds, while anything holds it.
std::mutex heldLock;
std::weak_ptr<TCommitFile> held;

} // namespace

#ifdef _WIN32

namespace {

HANDLE HandleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// Opens the file shared for reading only, so that a second program that opens it to write
// finds it held.
HANDLE OpenHeld(TCommitFile::Holding& holding, std::string& why) {
    const HANDLE file =
        CreateFileW(OpeningPath(TCommitFile::kName).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                    FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        return file;
    const DWORD error = GetLastError();
    holding = error == ERROR_SHARING_VIOLATION ? TCommitFile::Holding::HeldElsewhere
                                               : TCommitFile::Holding::Unmade;
    why = holding == TCommitFile::Holding::HeldElsewhere ? TCommitFile::kHeldElsewhere
                                                         : WindowsErrorText(error);
    return nullptr;
}

} // namespace

std::shared_ptr<TCommitFile> TCommitFile::Hold(Holding& holding, std::string& why) {
    const std::lock_guard<std::mutex> guard(heldLock);
    if (std::shared_ptr<TCommitFile> file = held.lock())
        return holding = Holding::Held, file;
    const HANDLE file = OpenHeld(holding, why);
    if (file == nullptr)
        return nullptr;
    holding = Holding::Held;
    std::shared_ptr<TCommitFile> commitFile(new TCommitFile(reinterpret_cast<std::intptr_t>(file)));
    held = commitFile;
    return commitFile;
}

// Marked for deletion while still held, so that no other program opens it in between; a
// record that stays is kept for the next run.
TCommitFile::~TCommitFile() {
    LARGE_INTEGER size{};
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (GetFileSizeEx(HandleOf(handle), &size) && size.QuadPart == 0)
        SetFileInformationByHandle(HandleOf(handle), FileDispositionInfo, &disposition,
                                   sizeof disposition);
    CloseHandle(HandleOf(handle));
}

std::string TCommitFile::Read() {
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    SetFilePointer(HandleOf(handle), 0, nullptr, FILE_BEGIN);
    while (ReadFile(HandleOf(handle), buffer, sizeof buffer, &read, nullptr) && read > 0)
        text.append(buffer, read);
    return text;
}

std::string TCommitFile::Write(const std::string& text) {
    DWORD written = 0;
    if (SetFilePointer(HandleOf(handle), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        !SetEndOfFile(HandleOf(handle)) ||
        !WriteFile(HandleOf(handle), text.data(), static_cast<DWORD>(text.size()), &written,
                   nullptr) ||
        written != text.size() || !FlushFileBuffers(HandleOf(handle)))
        return WindowsErrorText(GetLastError());
    return "";
}

#else

namespace {

// Opens and locks the file, again when another program removed it meanwhile; -1 when it is
// not held. A file system without locks leaves it unlocked.
int OpenHeld(TCommitFile::Holding& holding, std::string& why) {
    for (;;) {
        const int file = open(TCommitFile::kName, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (file < 0) {
            holding = TCommitFile::Holding::Unmade;
            why = ErrorText(errno);
            return -1;
        }
        if (flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            close(file);
            holding = TCommitFile::Holding::HeldElsewhere;
            why = TCommitFile::kHeldElsewhere;
            return -1;
        }
        struct stat opened {};
        struct stat named {};
        if (fstat(file, &opened) == 0 && stat(TCommitFile::kName, &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
            return file;
        close(file);
    }
}

} // namespace

std::shared_ptr<TCommitFile> TCommitFile::Hold(Holding& holding, std::string& why) {
    const std::lock_guard<std::mutex> guard(heldLock);
    if (std::shared_ptr<TCommitFile> file = held.lock())
        return holding = Holding::Held, file;
    const int file = OpenHeld(holding, why);
    if (file < 0)
        return nullptr;
    holding = Holding::Held;
    std::shared_ptr<TCommitFile> commitFile(new TCommitFile(file));
    held = commitFile;
    return commitFile;
}

// Removed while still locked, so that a program waiting for it finds it gone and makes another;
// a record that stays is kept for the next run.
TCommitFile::~TCommitFile() {
    struct stat status {};
    if (fstat(static_cast<int>(handle), &status) == 0 && status.st_size == 0)
        unlink(kName);
    close(static_cast<int>(handle));
}

std::string TCommitFile::Read() {
    std::string text;
    char buffer[4096];
    for (off_t at = 0;;) {
        const ssize_t read = pread(static_cast<int>(handle), buffer, sizeof buffer, at);
        if (read <= 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(read));
        at += read;
    }
}

std::string TCommitFile::Write(const std::string& text) {
    const int file = static_cast<int>(handle);
    if (ftruncate(file, 0) != 0)
        return ErrorText(errno);
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t written =
            pwrite(file, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (written < 0 && errno != EINTR)
            return ErrorText(errno);
        done += written > 0 ? static_cast<std::size_t>(written) : 0;
    }
    return fsync(file) == 0 ? "" : ErrorText(errno);
}

#endif
