#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// The identity of the file that name (UTF-8) reaches, links followed; nullopt when there is
// none or it cannot be looked at.
std::optional<FileIdentity> IdentityOf(std::string_view name);

// The name of an entry of the current folder that is the file of identity, under that name or
// through a link, among the names that candidate accepts; nullopt when none is. The folder is
// listed once, and only what the listing cannot settle costs a look of its own: an accepted
// entry that is a link (or whose type the listing does not give), or one that may be another
// name of the file. ownNameChecked says that the file's own name is known and not accepted, so
// that a file of a single name can be found only through a link.
std::optional<std::string> EntryThatIs(const FileIdentity& identity,
                                       const std::function<bool(std::string_view)>& candidate,
                                       bool ownNameChecked);
