// TOutputFile on POSIX systems: a descriptor held by flock, links followed by hand.
#include "OutputFile.h"

#include "FullPath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// How often an open is tried again when the name changed what it stands for between two steps
// of one open (a link that dangled no longer does, a file became a FIFO), or a link leads on.
constexpr int kTries = 40;
// What one read or write takes on every system.
constexpr std::size_t kLargestTransfer = INT_MAX / 2;

// Opens an existing file at name for writing, and for reading where it may be read; not
// blocking, so that a name that has become a FIFO since it was looked at does not wait.
int OpenExisting(const std::string& name, bool& readable) {
    readable = true;
    const int descriptor = open(name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor >= 0 || errno != EACCES)
        return descriptor;
    readable = false; // a file that may be written but not read
    return open(name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
}

// What a symbolic link at name leads to, as a name to open; "" when name is no link.
std::string LinkTarget(const std::string& name) {
    std::error_code ignored;
    const std::filesystem::path link(name);
    const std::filesystem::path target = std::filesystem::read_symlink(link, ignored);
    if (target.empty())
        return {};
    return (target.is_absolute() ? target : link.parent_path() / target).string();
}

bool IsSpecialFile(const std::string& name) {
    struct stat status {};
    return stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

} // namespace

TOutputFile::Opening TOutputFile::Open(const std::string& name) {
    Reset(true);
    std::string place = name;
    for (int tries = 0; tries < kTries; ++tries) {
        // A FIFO or a device is opened as any writer opens it: a FIFO waits for its reader.
        if (IsSpecialFile(place)) {
            readable = false;
            descriptor = open(place.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        } else {
            descriptor = OpenExisting(place, readable);
            if (descriptor < 0 && errno == ENOENT) {
                // Made here, and only here, so that a file that this run made is known as one.
                descriptor =
                    open(place.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
                if (descriptor >= 0)
                    made = place;
                else if (errno == EEXIST) {
                    // A link that dangles: its target is made; or a file made meanwhile.
                    const std::string target = LinkTarget(place);
                    if (!target.empty())
                        place = target;
                    continue;
                }
            }
        }
        if (descriptor < 0) {
            if (errno == EISDIR)
                return Opening::Folder;
            why = ReasonText(LastSystemError());
            return Opening::Unopenable;
        }
        const std::optional<OpenFileIdentity> open = IdentityOfOpen(descriptor);
        if (!open) {
            why = ReasonText(LastSystemError());
            Close();
            return Opening::Unopenable;
        }
        regular = open->kind == FileKind::Regular;
        if (!regular && readable) {
            Close(); // became a FIFO or a device since it was looked at: opened as one
            continue;
        }
        fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
        identity = open->identity;
        begins = 0;
        kept = 0;
        return Opening::Opened;
    }
    why = ReasonText({ELOOP, 0});
    return Opening::Unopenable;
}

bool TOutputFile::TakeStandardOutput() {
    Close();
    const std::optional<OpenFileIdentity> open = IdentityOfOpen(STDOUT_FILENO);
    struct stat status {};
    if (!open || open->kind != FileKind::Regular || fstat(STDOUT_FILENO, &status) != 0)
        return false;
    descriptor = STDOUT_FILENO;
    owned = false;
    regular = true;
    readable = false;
    made.clear();
    identity = open->identity;
    // Appending, the writes go after what the file holds, wherever the offset stands.
    const bool appending = (fcntl(STDOUT_FILENO, F_GETFL) & O_APPEND) != 0;
    const off_t at = appending ? status.st_size : lseek(STDOUT_FILENO, 0, SEEK_CUR);
    begins = at < 0 ? 0 : static_cast<std::uint64_t>(at);
    kept = static_cast<std::uint64_t>(status.st_size);
    return true;
}

// A file system that takes no locks writes the report unheld, as before locks were taken.
bool TOutputFile::Hold() {
    if (!regular || flock(descriptor, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK)
        return true;
    return false;
}

std::ptrdiff_t TOutputFile::ReadStart(char* buffer, std::size_t size) {
    return ReadAt(0, buffer, size);
}

std::ptrdiff_t TOutputFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) {
    why.clear();
    if (!readable)
        errno = EACCES;
    std::size_t length = 0;
    while (readable && length < size) {
        const ssize_t got =
            pread(descriptor, buffer + length, std::min(size - length, kLargestTransfer),
                  static_cast<off_t>(offset + length));
        if (got == 0)
            return static_cast<std::ptrdiff_t>(length);
        if (got > 0)
            length += static_cast<std::size_t>(got);
        else if (errno != EINTR)
            break;
    }
    if (length == size)
        return static_cast<std::ptrdiff_t>(length);
    why = ReasonText(LastSystemError());
    return -1;
}

std::optional<std::uint64_t> TOutputFile::Size() {
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

bool TOutputFile::Empty() {
    if (ftruncate(descriptor, 0) != 0 || lseek(descriptor, 0, SEEK_SET) < 0) {
        why = ReasonText(LastSystemError());
        return false;
    }
    return true;
}

bool TOutputFile::GoOnAfter(std::uint64_t bytes) {
    if (ftruncate(descriptor, static_cast<off_t>(bytes)) != 0 ||
        lseek(descriptor, static_cast<off_t>(bytes), SEEK_SET) < 0) {
        why = ReasonText(LastSystemError());
        return false;
    }
    begins = bytes;
    kept = bytes;
    return true;
}

bool TOutputFile::Write(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t wrote = write(descriptor, data, std::min(size, kLargestTransfer));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            if (wrote == 0)
                errno = ENOSPC;
            Fail();
            return false;
        }
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

void TOutputFile::CutBackTo(std::uint64_t bytes) {
    struct stat status {};
    const std::uint64_t end = std::max(begins + bytes, kept);
    if (regular && fstat(descriptor, &status) == 0 &&
        static_cast<std::uint64_t>(status.st_size) > end)
        static_cast<void>(ftruncate(descriptor, static_cast<off_t>(end)));
}

void TOutputFile::RemoveMade() {
    const std::string name = made;
    const std::optional<FileIdentity> mine = identity;
    Close();
    if (!name.empty() && mine && IdentityOf(name) == mine)
        unlink(name.c_str());
}

bool TOutputFile::Close() {
    bool closed = true;
    if (descriptor >= 0 && owned && close(descriptor) != 0) {
        Fail();
        closed = false;
    } else if (descriptor >= 0 && !owned && regular) {
        flock(descriptor, LOCK_UN); // standard output stays open, and is let go
    }
    identity.reset();
    descriptor = -1;
    regular = false;
    return closed;
}

void TOutputFile::Fail() {
    if (error.error == 0)
        error = LastSystemError();
}
