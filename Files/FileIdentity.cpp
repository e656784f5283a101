/*
 * Tells files apart by the numbers the system gives them, not by name, and finds the entries of
 * the working folder that are given files. IdentityOfOpen asks about an open file; on Windows
 * IdentityOf opens the name and goes through it, elsewhere it calls stat. EntriesThatAre walks the
 * folder once for all identities, passes over entries that the listing alone rules out, and has
 * NoteEntry compare the others. The walk stops early once each identity has its entry, which is
 * why NoteEntry reports how many it filled.
 */
#include "FileIdentity.h"

#include "FullPath.h"

#include <algorithm>

#ifdef _WIN32
#include "Wide.h"

#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

bool SameFile(std::string_view a, std::string_view b) {
    const std::optional<FileIdentity> identity = IdentityOf(a);
    // The first test matters when neither name can be looked up: two empty optionals compare
    // equal, and two missing files would pass for one.
    return identity && identity == IdentityOf(b);
}

namespace {

// Notes name as the entry of each of identities that is the file of identity and has none
// yet; how many it was noted for.
std::size_t NoteEntry(std::string_view name, const std::optional<FileIdentity>& identity,
                      const std::vector<FileIdentity>& identities,
                      std::vector<std::optional<std::string>>& found) {
    std::size_t noted = 0;
    // An identity keeps the first entry found for it. One that is listed twice gets the entry in
    // both places, so a single call can note more than one; an entry without an identity notes
    // none.
    for (std::size_t at = 0; identity && at < identities.size(); ++at)
        if (!found[at] && identities[at] == *identity) {
            found[at] = std::string(name);
            ++noted;
        }
    return noted;
}

} // namespace

std::optional<std::string> EntryThatIs(const FileIdentity& identity,
                                       const std::function<bool(std::string_view)>& candidate,
                                       bool ownNameChecked) {
    // The result has one place for each identity, found or not, so front has an element to give.
    return EntriesThatAre({identity}, candidate, ownNameChecked).front();
}

#ifdef _WIN32

std::optional<OpenFileIdentity> IdentityOfOpen(SystemFile file) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info))
        return std::nullopt;
    // The index tells files apart only within a volume, so the volume's number goes with it. The
    // index comes in two halves of 32 bits: high 1 and low 2 make 4294967298.
    const FileIdentity identity{info.dwVolumeSerialNumber,
                                std::uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow,
                                info.nNumberOfLinks};
    if (GetFileType(file) != FILE_TYPE_DISK)
        return OpenFileIdentity{identity, FileKind::Other};
    const bool folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return OpenFileIdentity{identity, folder ? FileKind::Folder : FileKind::Regular};
}

std::optional<FileIdentity> IdentityOf(std::string_view name) {
    // Backup semantics, so that a folder opens too; no access asked, so that no other program
    // holding the file is in the way.
    const HANDLE handle = CreateFileW(OpeningPath(name).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const std::optional<OpenFileIdentity> open = IdentityOfOpen(handle);
    CloseHandle(handle);
    return open ? std::optional(open->identity) : std::nullopt;
}

std::optional<FileIdentity> IdentityOfStandardOutput() {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    // A process without a standard output gets a null handle, and a failed call gives
    // INVALID_HANDLE_VALUE. The handle belongs to the process and is not closed here.
    if (output == nullptr || output == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const std::optional<OpenFileIdentity> open = IdentityOfOpen(output);
    // A pipe or a console is of kind Other and gives nullopt; output redirected to a file on disk
    // has an identity.
    return open && open->kind == FileKind::Regular ? std::optional(open->identity) : std::nullopt;
}

std::vector<std::optional<std::string>>
EntriesThatAre(const std::vector<FileIdentity>& identities,
               const std::function<bool(std::string_view)>& candidate, bool ownNameChecked) {
    // Empty places stand for files not found, so a folder that cannot be listed gives a result of
    // full length with nothing in it.
    std::vector<std::optional<std::string>> found(identities.size());
    WIN32_FIND_DATAW entry;
    const HANDLE listing = FindFirstFileExW(L"*", FindExInfoBasic, &entry, FindExSearchNameMatch,
                                            nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (listing == INVALID_HANDLE_VALUE)
        return found;
    // A file with several hard links may stand in the folder under a second name that looks like
    // any plain entry, so one such file makes every candidate worth a look.
    const bool anyLinked =
        std::any_of(identities.begin(), identities.end(),
                    [](const FileIdentity& identity) { return identity.links > 1; });
    std::size_t left = identities.size();
    // FindFirstFileExW has already filled in the first entry, so it is looked at before the next
    // is fetched.
    do {
        const std::string name = Narrow(entry.cFileName);
        // The listing gives no file index: a plain entry is looked at only when it may be
        // another name of a file.
        const bool link = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        // With ownNameChecked set and no file of several links, only reparse points, such as
        // symbolic links, are opened. Without the flag a plain entry may be a file under its own
        // name, so it is opened too.
        const bool look = link || anyLinked || !ownNameChecked;
        if (look && candidate(name))
            left -= NoteEntry(name, IdentityOf(name), identities, found);
    } while (left > 0 && FindNextFileW(listing, &entry));
    FindClose(listing);
    return found;
}

#else

namespace {

FileIdentity IdentityOfStatus(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::uint64_t>(status.st_nlink)};
}

FileKind KindOfStatus(const struct stat& status) {
    if (S_ISREG(status.st_mode))
        return FileKind::Regular;
    return S_ISDIR(status.st_mode) ? FileKind::Folder : FileKind::Other;
}

} // namespace

std::optional<OpenFileIdentity> IdentityOfOpen(SystemFile file) {
    struct stat status {};
    if (fstat(file, &status) != 0)
        return std::nullopt;
    return OpenFileIdentity{IdentityOfStatus(status), KindOfStatus(status)};
}

std::optional<FileIdentity> IdentityOf(std::string_view name) {
    // stat follows symbolic links: a link has the identity of the file it leads to, and one that
    // leads nowhere has none.
    struct stat status {};
    if (stat(std::string(name).c_str(), &status) != 0)
        return std::nullopt;
    return IdentityOfStatus(status);
}

std::optional<FileIdentity> IdentityOfStandardOutput() {
    const std::optional<OpenFileIdentity> open = IdentityOfOpen(STDOUT_FILENO);
    return open && open->kind == FileKind::Regular ? std::optional(open->identity) : std::nullopt;
}

std::vector<std::optional<std::string>>
EntriesThatAre(const std::vector<FileIdentity>& identities,
               const std::function<bool(std::string_view)>& candidate,
               [[maybe_unused]] bool ownNameChecked) {
    std::vector<std::optional<std::string>> found(identities.size());
    DIR* const listing = opendir(".");
    if (listing == nullptr)
        return found;
    const bool anyLinked =
        std::any_of(identities.begin(), identities.end(),
                    [](const FileIdentity& identity) { return identity.links > 1; });
    std::size_t left = identities.size();
    while (left > 0) {
        // A null entry means the end of the folder or a failed read; in both cases what was found
        // so far is returned.
        const dirent* const entry = readdir(listing);
        if (entry == nullptr)
            break;
        // The name first: it costs nothing, while a look costs a request on a file server.
        const std::string_view name = entry->d_name;
        if (!candidate(name))
            continue;
        // Some file systems give no type for their entries; such an entry may be a link, so it is
        // looked at as one.
        const bool link = entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
        // The listing gives the inode, so that a plain entry needs a look only when it may be
        // another name of a file.
        const auto number = static_cast<std::uint64_t>(entry->d_ino);
        // Inode numbers repeat from one file system to another, so an equal number only earns the
        // entry a look; NoteEntry then compares the identity that IdentityOf reads.
        const bool sameNumber =
            std::any_of(identities.begin(), identities.end(),
                        [number](const FileIdentity& identity) { return identity.file == number; });
        if (link || sameNumber || anyLinked)
            left -= NoteEntry(name, IdentityOf(name), identities, found);
    }
    closedir(listing);
    return found;
}

#endif
