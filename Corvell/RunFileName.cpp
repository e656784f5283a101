#include "RunFileName.h"

#include "Files/FullPath.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string RunFileName(int index) {
    return std::to_string(index) + ".txt";
}

std::optional<int> RunFileIndex(std::string_view name) {
    int index = 0;
    const auto [stop, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    if (error != std::errc() || RunFileName(index) != name)
        return std::nullopt;
    return index;
}

namespace {

bool InRange(std::string_view name, int first, int last) {
    const std::optional<int> index = RunFileIndex(name);
    return index && first <= *index && *index <= last;
}

// The name of the file that name opens, as a run file's name would be: on Windows, which takes
// names in any case and drops dots and blanks at their end, in lower case and without those.
std::string OpenedName(std::string text) {
#ifdef _WIN32
    while (!text.empty() && (text.back() == '.' || text.back() == ' '))
        text.pop_back();
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
#endif
    return text;
}

// The path that writing to path would open: links at its end followed even when they dangle.
fs::path WriteTarget(fs::path path) {
    std::error_code error;
    for (int hops = 0; hops < 40 && fs::is_symlink(path, error); ++hops) {
        const fs::path target = fs::read_symlink(path, error);
        if (error)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return fs::weakly_canonical(fs::absolute(path, error), error);
}

// Whether folder is the current folder, by its path or, through a second mount or a link, by
// its identity.
bool IsCurrentFolder(const fs::path& folder) {
    return folder == CurrentFolderPath() || SameFile(Utf8Of(folder), ".");
}

} // namespace

bool OpensRunFileOfRangeByName(const char* path, int first, int last) {
    if (first > last || *path == '\0')
        return false;
    const fs::path target = WriteTarget(PathFromUtf8(path));
    return !target.empty() && InRange(OpenedName(Utf8Of(target.filename())), first, last) &&
           IsCurrentFolder(target.parent_path());
}

std::vector<bool> NameRunFilesOfRange(const std::vector<std::string>& paths, int first, int last,
                                      const std::vector<bool>& holdsOurs) {
    std::vector<bool> named(paths.size(), false);
    std::vector<FileIdentity> identities; // of the paths that their names do not settle
    std::vector<std::size_t> identified;  // their places in paths
    for (std::size_t at = 0; at < paths.size() && first <= last; ++at) {
        const std::string& path = paths[at];
        if (path.empty())
            continue;
        if (OpensRunFileOfRangeByName(path.c_str(), first, last))
            named[at] = true;
        else if (const std::optional<FileIdentity> identity = IdentityOf(path);
                 identity && !(holdsOurs[at] && identity->links == 1)) {
            identities.push_back(*identity);
            identified.push_back(at);
        }
    }
    if (identities.empty())
        return named;
    const std::vector<std::optional<std::string>> entries = EntriesThatAre(
        identities,
        [first, last](std::string_view name) {
            return InRange(OpenedName(std::string(name)), first, last);
        },
        true);
    for (std::size_t at = 0; at < entries.size(); ++at)
        named[identified[at]] = entries[at].has_value();
    return named;
}

std::optional<std::string> RunFileOfRangeThatIs(const FileIdentity& identity, int first, int last,
                                                bool ownNameChecked) {
    return EntryThatIs(
        identity,
        [first, last](std::string_view name) {
            return InRange(OpenedName(std::string(name)), first, last);
        },
        ownNameChecked);
}

namespace {

// Whether path (UTF-8), the name of an open file, is that of a run file of the range in the
// current folder. On Windows a stream of the file ("3.txt:notes") counts as the file.
bool NamesRunFileOfRangeItself(const std::string& path, int first, int last) {
    std::error_code error;
    const fs::path full = fs::absolute(PathFromUtf8(path), error);
    std::string name = Utf8Of(full.filename());
#ifdef _WIN32
    name.erase(std::min(name.find(':'), name.size()));
#endif
    return !error && InRange(OpenedName(name), first, last) && IsCurrentFolder(full.parent_path());
}

} // namespace

bool IsRunFileOfRange(const TOutputFile& report, int first, int last, bool holdsAReport) {
    if (first > last || !report.Identity())
        return false;
    const std::string& own = report.FinalPath().empty() ? report.Made() : report.FinalPath();
    if (!own.empty() && NamesRunFileOfRangeItself(own, first, last))
        return true;
    // A file that this run made is new: a run file that links to it only now becomes the
    // report, and is not read.
    if (!report.Made().empty())
        return false;
#ifdef _WIN32
    const bool ownNameChecked = !report.FinalPath().empty();
#else
    // The inode numbers of the listing find its own name; skipped, the path that opened it was
    // checked by its name before (OpensRunFileOfRangeByName).
    const bool ownNameChecked = true;
#endif
    if (holdsAReport && ownNameChecked && report.Identity()->links == 1)
        return false;
    return RunFileOfRangeThatIs(*report.Identity(), first, last, ownNameChecked).has_value();
}
