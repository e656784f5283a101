// TOutputFile on Windows: a handle that shares reading only, its final name for comparisons.
#include "OutputFile.h"

#include "FullPath.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <windows.h>

namespace {

// What one read or write takes on every system.
constexpr std::size_t kLargestTransfer = INT_MAX / 2;

// A null handle, which Close leaves behind, becomes the one value that file calls refuse and that
// Close tests for.
HANDLE AsHandle(void* handle) {
    return handle == nullptr ? INVALID_HANDLE_VALUE : static_cast<HANDLE>(handle);
}

// The path that the file system gives the open file, with its long names, in the plain form
// that paths here take (C:\data\3.txt, \\server\share\3.txt).
std::string FinalPathOf(HANDLE file) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // The result is the length without the closing null when the path fits, else the size
        // needed with it. A path of 300 characters first gives 301, the buffer grows to 302, and
        // the second call gives 300, which is below 302 and ends the loop.
        const DWORD length = GetFinalPathNameByHandleW(
            file, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            // The longer prefix is tested first, since a share's path starts with the shorter one
            // too: \\?\UNC\server\share\3.txt would otherwise come out as UNC\server\share\3.txt.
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
    // Sharing only reading makes this open fail while another handle has write access, whatever
    // that handle shares.
    const HANDLE probe = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

} // namespace

// Opens name without emptying it: OPEN_ALWAYS keeps an existing file's bytes, which stay until
// Empty or GoOnAfter cuts them.
TOutputFile::Opening TOutputFile::Open(const std::string& name) {
    Reset(true);
    const std::filesystem::path path = OpeningPath(name);
    // Others may read the report while it is written, not write it.
    readable = true;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Opening a folder this way is refused with the same error, so folders are left out of the
    // second try.
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED && !IsFolder(name)) {
        readable = false; // a file that may be written but not read
        file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (file == INVALID_HANDLE_VALUE) {
        // Kept at once, because the checks that follow make system calls of their own that may
        // change the last error.
        const DWORD failure = GetLastError();
        if (IsFolder(name))
            return Opening::Folder;
        if (failure == ERROR_SHARING_VIOLATION && HeldByAWriter(path))
            return Opening::Held;
        why = ReasonText({0, failure});
        return Opening::Unopenable;
    }
    // A successful OPEN_ALWAYS tells an old file from a new one only through the last error, so
    // this is read before any other call.
    const bool wasThere = GetLastError() == ERROR_ALREADY_EXISTS;
    handle = file;
    const std::optional<OpenFileIdentity> open = IdentityOfOpen(file);
    regular = open && open->kind == FileKind::Regular;
    if (regular) {
        identity = open->identity;
        finalPath = FinalPathOf(file);
        // Only a file created here gets its name noted, so RemoveMade leaves one that was there
        // before alone.
        made = wasThere ? "" : name;
    }
    begins = 0;
    kept = 0;
    return Opening::Opened;
}

// Writes to the process's standard output when it is a regular file; a pipe, a console or a
// missing handle gives false, with nothing held.
bool TOutputFile::TakeStandardOutput() {
    Close();
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE)
        return false;
    const std::optional<OpenFileIdentity> open = IdentityOfOpen(output);
    if (!open || open->kind != FileKind::Regular)
        return false;
    handle = output;
    // The handle belongs to the process, so Close lets go of it without closing it.
    owned = false;
    regular = true;
    readable = false;
    made.clear();
    identity = open->identity;
    finalPath = FinalPathOf(output);
    // A handle that appends writes after what the file holds, wherever its pointer stands.
    LARGE_INTEGER at{};
    LARGE_INTEGER size{};
    // A move by 0 from the current place only asks where the pointer stands.
    SetFilePointerEx(output, LARGE_INTEGER{}, &at, FILE_CURRENT);
    GetFileSizeEx(output, &size);
    kept = static_cast<std::uint64_t>(size.QuadPart);
    // With an appending handle whose pointer is at 0 on a file of 500 bytes, begins is 500, and
    // CutBackTo counts from there.
    begins = std::max(static_cast<std::uint64_t>(at.QuadPart), kept);
    return true;
}

// Nothing is left to do here: the share mode that Open asks for already keeps other writers out.
bool TOutputFile::Hold() {
    return true;
}

std::ptrdiff_t TOutputFile::ReadStart(char* buffer, std::size_t size) {
    return ReadAt(0, buffer, size);
}

// Returns the bytes read, which may be fewer than size, 0 at the end of the file, or -1 with why
// set.
std::ptrdiff_t TOutputFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) {
    why.clear();
    DWORD got = 0;
    OVERLAPPED start{}; // from offset; writes set the file pointer again (Empty, GoOnAfter)
    // The offset goes in as two halves of 32 bits: 0x140000000 (5 GiB) gives Offset 0x40000000 and
    // OffsetHigh 1.
    start.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    start.OffsetHigh = static_cast<DWORD>(offset >> 32);
    // With an explicit offset, a read that starts at the end fails with ERROR_HANDLE_EOF; that
    // counts as 0 bytes, not as a failure.
    if (!readable ||
        (!ReadFile(AsHandle(handle), buffer, static_cast<DWORD>(std::min(size, kLargestTransfer)),
                   &got, &start) &&
         GetLastError() != ERROR_HANDLE_EOF)) {
        why = ReasonText({0, readable ? GetLastError() : ERROR_ACCESS_DENIED});
        return -1;
    }
    return static_cast<std::ptrdiff_t>(got);
}

std::optional<std::uint64_t> TOutputFile::Size() {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(AsHandle(handle), &size))
        return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
}

bool TOutputFile::Empty() {
    const HANDLE file = AsHandle(handle);
    LARGE_INTEGER start{};
    // SetEndOfFile cuts where the pointer stands, so the pointer moves first; it also leaves the
    // next Write starting at 0.
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) {
        why = ReasonText({0, GetLastError()});
        return false;
    }
    return true;
}

// Keeps the first bytes of the file, drops the rest and lets Write go on from there. Both marks
// move along, so that a later CutBackTo never reaches into the part kept.
bool TOutputFile::GoOnAfter(std::uint64_t bytes) {
    const HANDLE file = AsHandle(handle);
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(bytes);
    if (!SetFilePointerEx(file, end, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) {
        why = ReasonText({0, GetLastError()});
        return false;
    }
    begins = bytes;
    kept = bytes;
    return true;
}

bool TOutputFile::Write(const char* data, std::size_t size) {
    while (size > 0) {
        DWORD wrote = 0;
        // One call may take less than it is offered, so the loop moves on by what was written. A
        // call that takes nothing counts as a failure, or the loop might never end.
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

// Shortens the file to the first bytes written since begins: after GoOnAfter(1000), CutBackTo(200)
// leaves 1200 bytes. A file already that short is not lengthened, and a failure goes unreported.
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
    // Copied first, because Close clears the identity. The handle must be closed before the
    // deletion, which its share mode would refuse, and the identity is compared so that another
    // file since put under the name stays.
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
    // Cleared even when closing failed, so a second Close does nothing and returns true.
    handle = nullptr;
    regular = false;
    identity.reset();
    finalPath.clear();
    return closed;
}

// Keeps the first failure only. It reads the last error itself, so it must be called straight
// after the call that failed.
void TOutputFile::Fail() {
    if (error.error == 0 && error.windowsError == 0)
        error = {0, GetLastError()};
}
