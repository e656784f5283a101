#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which file a name stands for, whatever the path that reaches it (a second mount, a symbolic
// or hard link, ".."): its device and inode, on Windows its volume's serial number and its
// file index.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    std::uint64_t links = 1; // the names the file has (hard links); not part of the identity

    friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
        return a.device == b.device && a.file == b.file;
    }
};

// What an open file is, told with its identity: on Windows Other is any file not on a disk (a
// console, a pipe, a device), elsewhere a FIFO, a device or a socket.
enum class FileKind { Regular, Folder, Other };

struct OpenFileIdentity {
    FileIdentity identity;
    FileKind kind = FileKind::Other;
};

// How the system names an open file: a HANDLE on Windows, a descriptor elsewhere.
#ifdef _WIN32
using SystemFile = void*;
#else
using SystemFile = int;
#endif

// The identity and kind of an open file, from one look at it; nullopt when it cannot be looked
// at.
std::optional<OpenFileIdentity> IdentityOfOpen(SystemFile file);

// The identity of the file that name (UTF-8) reaches, links followed; nullopt when there is
// none or it cannot be looked at.
std::optional<FileIdentity> IdentityOf(std::string_view name);

// Whether the names a and b (UTF-8) reach one file, links followed; false when either reaches
// none or cannot be looked at.
bool SameFile(std::string_view a, std::string_view b);

// The identity of what standard output writes to, when that is a regular file; nullopt for a
// terminal, a pipe, a device or a closed stream.
std::optional<FileIdentity> IdentityOfStandardOutput();

// The name of an entry of the current folder that is the file of identity, under that name or
// through a link, among the names that candidate accepts; nullopt when none is. The folder is
// listed once, and only what the listing cannot settle costs a look of its own: an accepted
// entry that is a link (or whose type the listing does not give), or one that may be another
// name of the file. ownNameChecked says that the file's own name is known and not accepted, so
// that a file of a single name can be found only through a link.
std::optional<std::string> EntryThatIs(const FileIdentity& identity,
                                       const std::function<bool(std::string_view)>& candidate,
                                       bool ownNameChecked);
// The same for several files, the folder listed once for all of them: for each of identities,
// the name of an entry that is its file, or nullopt.
std::vector<std::optional<std::string>>
EntriesThatAre(const std::vector<FileIdentity>& identities,
               const std::function<bool(std::string_view)>& candidate, bool ownNameChecked);
