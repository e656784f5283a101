#include "OutputFile.h"

#include "FullPath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// How often an open is tried again when the name changed what it stands for between two steps
// of one open (a link that dangled no longer does, a file became a FIFO), or a link leads on.
constexpr int kTries = 40;
// What one read or write takes on every system.
constexpr std::size_t kLargestTransfer = INT_MAX / 2;

} // namespace

TOutputFile::~TOutputFile() {
    Close();
}

#ifdef _WIN32

namespace {

HANDLE AsHandle(void* handle) {
    return handle == nullptr ? INVALID_HANDLE_VALUE : static_cast<HANDLE>(handle);
}

// The path that the file system gives the open file, with its long names, in the plain form
// that paths here take (C:\data\3.txt, \\server\share\3.txt).
std::string FinalPathOf(HANDLE file) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(
            file, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            if (path.starts_with(L"\\\\?\\UNC\\"))
                path.replace(0, 8, L"\\\\");
            else if (path.starts_with(L"\\\\?\\"))
                path.erase(0, 4);
            return Utf8Of(std::filesystem::path(path));
        }
        path.resize(length + 1);
    }
}

// Whether a writer holds the file at path: a reader that lets nobody else write is kept out
// only by a handle that writes, as ours does; a spreadsheet that merely reads lets it in.
bool HeldByAWriter(const std::filesystem::path& path) {
    const HANDLE probe = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

} // namespace

TOutputFile::Opening TOutputFile::Open(const std::string& name) {
    Close();
    why.clear();
    error = {};
    made.clear();
    owned = true;
    const std::filesystem::path path = OpeningPath(name);
    // Others may read the report while it is written, not write it.
    readable = true;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED && !IsFolder(name)) {
        readable = false; // a file that may be written but not read
        file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD failure = GetLastError();
        if (IsFolder(name))
            return Opening::Folder;
        if (failure == ERROR_SHARING_VIOLATION && HeldByAWriter(path))
            return Opening::Held;
        why = ReasonText({0, failure});
        return Opening::Unopenable;
    }
    const bool wasThere = GetLastError() == ERROR_ALREADY_EXISTS;
    handle = file;
    const std::optional<OpenFileIdentity> open = IdentityOfOpen(file);
    regular = open && open->kind == FileKind::Regular;
    if (regular) {
        identity = open->identity;
        finalPath = FinalPathOf(file);
        made = wasThere ? "" : name;
    }
    begins = 0;
    kept = 0;
    return Opening::Opened;
}

bool TOutputFile::TakeStandardOutput() {
    Close();
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE)
        return false;
    const std::optional<OpenFileIdentity> open = IdentityOfOpen(output);
    if (!open || open->kind != FileKind::Regular)
        return false;
    handle = output;
    owned = false;
    regular = true;
    readable = false;
    made.clear();
    identity = open->identity;
    finalPath = FinalPathOf(output);
    // A handle that appends writes after what the file holds, wherever its pointer stands.
    LARGE_INTEGER at{};
    LARGE_INTEGER size{};
    SetFilePointerEx(output, LARGE_INTEGER{}, &at, FILE_CURRENT);
    GetFileSizeEx(output, &size);
    kept = static_cast<std::uint64_t>(size.QuadPart);
    begins = std::max(static_cast<std::uint64_t>(at.QuadPart), kept);
    return true;
}

bool TOutputFile::Hold() {
    return true;
}

std::ptrdiff_t TOutputFile::ReadStart(char* buffer, std::size_t size) {
    why.clear();
    DWORD got = 0;
    OVERLAPPED start{}; // from offset 0, the file pointer left where it is
    if (!readable ||
        (!ReadFile(AsHandle(handle), buffer, static_cast<DWORD>(std::min(size, kLargestTransfer)),
                   &got, &start) &&
         GetLastError() != ERROR_HANDLE_EOF)) {
        why = ReasonText({0, readable ? GetLastError() : ERROR_ACCESS_DENIED});
        return -1;
    }
    return static_cast<std::ptrdiff_t>(got);
}

bool TOutputFile::Empty() {
    const HANDLE file = AsHandle(handle);
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) {
        why = ReasonText({0, GetLastError()});
        return false;
    }
    return true;
}

bool TOutputFile::Write(const char* data, std::size_t size) {
    while (size > 0) {
        DWORD wrote = 0;
        if (!WriteFile(AsHandle(handle), data, static_cast<DWORD>(std::min(size, kLargestTransfer)),
                       &wrote, nullptr) ||
            wrote == 0) {
            Fail();
            return false;
        }
        data += wrote;
        size -= wrote;
    }
    return true;
}

void TOutputFile::CutBackTo(std::uint64_t bytes) {
    const HANDLE file = AsHandle(handle);
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(std::max(begins + bytes, kept));
    LARGE_INTEGER size{};
    if (regular && GetFileSizeEx(file, &size) && size.QuadPart > end.QuadPart &&
        SetFilePointerEx(file, end, nullptr, FILE_BEGIN))
        SetEndOfFile(file);
}

void TOutputFile::RemoveMade() {
    const std::string name = made;
    const std::optional<FileIdentity> mine = identity;
    Close();
    if (!name.empty() && mine && IdentityOf(name) == mine)
        DeleteFileW(OpeningPath(name).c_str());
}

bool TOutputFile::Close() {
    const HANDLE file = AsHandle(handle);
    bool closed = true;
    if (file != INVALID_HANDLE_VALUE && owned && !CloseHandle(file)) {
        Fail();
        closed = false;
    }
    handle = nullptr;
    regular = false;
    identity.reset();
    finalPath.clear();
    return closed;
}

void TOutputFile::Fail() {
    if (error.error == 0 && error.windowsError == 0)
        error = {0, GetLastError()};
}

#else

namespace {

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
    Close();
    why.clear();
    error = {};
    made.clear();
    owned = true;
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
    why.clear();
    if (!readable)
        errno = EACCES;
    std::size_t length = 0;
    while (readable && length < size) {
        const ssize_t got =
            pread(descriptor, buffer + length, std::min(size - length, kLargestTransfer),
                  static_cast<off_t>(length));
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

bool TOutputFile::Empty() {
    if (ftruncate(descriptor, 0) != 0 || lseek(descriptor, 0, SEEK_SET) < 0) {
        why = ReasonText(LastSystemError());
        return false;
    }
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

#endif
