#include "InputFile.h"

#include "ErrorText.h"
#include "FullPath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

int OpenForReading(const std::string& name) {
    return _wopen(OpeningPath(name).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

// What name is, looked at when it would not open; Opened for a regular file.
TInputFile::Opening KindOf(const std::string& name) {
    struct _stat64 status {};
    if (_wstat64(OpeningPath(name).c_str(), &status) != 0)
        return TInputFile::Opening::Unopenable;
    if ((status.st_mode & _S_IFMT) == _S_IFDIR)
        return TInputFile::Opening::Folder;
    return (status.st_mode & _S_IFMT) == _S_IFREG ? TInputFile::Opening::Opened
                                                  : TInputFile::Opening::NotRegularFile;
}

#else

// Not blocking, so that a FIFO opens at once, without waiting for a writer, and can be told
// from a file.
int OpenForReading(const std::string& name) {
    return open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

TInputFile::Opening KindOf(const std::string& name) {
    struct stat status {};
    if (stat(name.c_str(), &status) != 0)
        return TInputFile::Opening::Unopenable;
    if (S_ISDIR(status.st_mode))
        return TInputFile::Opening::Folder;
    return S_ISREG(status.st_mode) ? TInputFile::Opening::Opened
                                   : TInputFile::Opening::NotRegularFile;
}

#endif

// What the file open on descriptor is, with its identity when it is a regular file.
TInputFile::Opening KindOfOpen(int descriptor, FileIdentity& identity) {
#ifdef _WIN32
    const std::optional<OpenFileIdentity> open =
        IdentityOfOpen(reinterpret_cast<SystemFile>(_get_osfhandle(descriptor)));
#else
    const std::optional<OpenFileIdentity> open = IdentityOfOpen(descriptor);
#endif
    if (!open || open->kind == FileKind::Other)
        return TInputFile::Opening::NotRegularFile;
    if (open->kind == FileKind::Folder)
        return TInputFile::Opening::Folder;
    identity = open->identity;
    return TInputFile::Opening::Opened;
}

int CloseDescriptor(int descriptor) {
#ifdef _WIN32
    return _close(descriptor);
#else
    return close(descriptor);
#endif
}

} // namespace

TInputFile::~TInputFile() {
    Close();
}

TInputFile::Opening TInputFile::Open(const std::string& name) {
    Close();
    why.clear();
    notFound = false;
    ClearSystemError();
    descriptor = OpenForReading(name);
    if (descriptor < 0) {
        const SystemError error = LastSystemError();
        notFound = error.error == ENOENT;
        why = ReasonText(error);
        // A folder or a socket does not open on every system: say what it is.
        const Opening kind = KindOf(name);
        return kind == Opening::Opened ? Opening::Unopenable : kind;
    }
    const Opening kind = KindOfOpen(descriptor, identity);
    if (kind != Opening::Opened)
        Close();
    return kind;
}

void TInputFile::Close() {
    if (descriptor >= 0)
        CloseDescriptor(descriptor);
    descriptor = -1;
}

std::ptrdiff_t TInputFile::Read(char* buffer, std::size_t size) {
    constexpr std::size_t kLargestRead = INT_MAX / 2; // what one read takes on every system
    for (;;) {
        ClearSystemError();
#ifdef _WIN32
        const int got =
            _read(descriptor, buffer, static_cast<unsigned>(std::min(size, kLargestRead)));
#else
        const ssize_t got = read(descriptor, buffer, std::min(size, kLargestRead));
#endif
        if (got >= 0)
            return got;
        if (errno != EINTR) {
            why = ReasonText(LastSystemError());
            return -1;
        }
    }
}

bool TInputFile::Seek(std::uint64_t offset) {
    ClearSystemError();
#ifdef _WIN32
    const bool moved = _lseeki64(descriptor, static_cast<__int64>(offset), SEEK_SET) >= 0;
#else
    const bool moved = lseek(descriptor, static_cast<off_t>(offset), SEEK_SET) >= 0;
#endif
    if (!moved)
        why = ReasonText(LastSystemError());
    return moved;
}
