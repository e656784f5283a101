#include "CommitFile.h"
#include "ErrorText.h"
#include "FileSteps.h"
#include "FullPath.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

std::string SystemStep::Record(TCommitFile& commitFile, const std::string& text) {
    return commitFile.Write(text);
}

#ifdef _WIN32

std::string SystemStep::Sync(const std::string& name) {
    const HANDLE file = CreateFileW(OpeningPath(name).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return WindowsErrorText(GetLastError());
    const bool synced = FlushFileBuffers(file);
    const DWORD error = GetLastError();
    CloseHandle(file);
    return synced ? "" : WindowsErrorText(error);
}

namespace {

// Whether file may be replaced: a program that holds it open without sharing its deletion
// keeps it from being renamed over, and a second name of it from being removed.
std::string Replaceable(const std::string& file) {
    const HANDLE opened = CreateFileW(OpeningPath(file).c_str(), DELETE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return WindowsErrorText(GetLastError());
    CloseHandle(opened);
    return "";
}

} // namespace

std::string SystemStep::Backup(const std::string& file, const std::string& backup) {
    if (const std::string why = Replaceable(file); !why.empty())
        return why;
    if (CreateHardLinkW(OpeningPath(backup).c_str(), OpeningPath(file).c_str(), nullptr))
        return "";
    const DWORD error = GetLastError();
    // FAT and exFAT, and many a file server, have no hard links.
    if (error != ERROR_NOT_SUPPORTED && error != ERROR_INVALID_FUNCTION &&
        error != ERROR_TOO_MANY_LINKS && error != ERROR_ACCESS_DENIED)
        return WindowsErrorText(error);
    if (!CopyFileW(OpeningPath(file).c_str(), OpeningPath(backup).c_str(), TRUE))
        return WindowsErrorText(GetLastError());
    return Sync(backup);
}

std::string SystemStep::Replace(const std::string& from, const std::string& to) {
    if (MoveFileExW(OpeningPath(from).c_str(), OpeningPath(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return "";
    return WindowsErrorText(GetLastError());
}

// Windows puts a folder's names on the disk with the moves made to write through.
std::string SystemStep::SyncFolder(const std::string&) {
    return "";
}

#else

namespace {

std::string SyncDescriptor(int descriptor) {
    const bool synced = fsync(descriptor) == 0 || errno == EINVAL; // EINVAL: nothing to sync
    const int error = errno;
    close(descriptor);
    return synced ? "" : ErrorText(error);
}

// Copies file to backup, a new name, and puts the copy on the disk.
std::string Copy(const std::string& file, const std::string& backup) {
    const int from = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return ErrorText(errno);
    const int to = open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (to < 0) {
        const int error = errno;
        close(from);
        return ErrorText(error);
    }
    char buffer[65536];
    ssize_t read = 0;
    int error = 0;
    while (error == 0 && (read = ::read(from, buffer, sizeof buffer)) != 0) {
        if (read < 0) {
            error = errno == EINTR ? 0 : errno;
            continue;
        }
        for (ssize_t done = 0; error == 0 && done < read;) {
            const ssize_t written = write(to, buffer + done, static_cast<std::size_t>(read - done));
            error = written < 0 && errno != EINTR ? errno : 0;
            done += written > 0 ? written : 0;
        }
    }
    close(from);
    if (error != 0) {
        close(to);
        return ErrorText(error);
    }
    return SyncDescriptor(to);
}

} // namespace

std::string SystemStep::Sync(const std::string& name) {
    const int file = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    return file < 0 ? ErrorText(errno) : SyncDescriptor(file);
}

std::string SystemStep::Backup(const std::string& file, const std::string& backup) {
    if (link(file.c_str(), backup.c_str()) == 0)
        return "";
    // File systems without hard links (FAT, many a file server) get a copy.
    if (errno != EPERM && errno != EXDEV && errno != EMLINK && errno != ENOSYS &&
        errno != EOPNOTSUPP)
        return ErrorText(errno);
    return Copy(file, backup);
}

std::string SystemStep::Replace(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? "" : ErrorText(errno);
}

std::string SystemStep::SyncFolder(const std::string& folder) {
    const int file = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return file < 0 ? ErrorText(errno) : SyncDescriptor(file);
}

#endif
