#include "RunFileName.h"

#include "Text/FullPath.h"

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

bool NamesIndexIn(const fs::path& name, int first, int last) {
    // As UTF-8, which every name converts to (on Windows the native names are UTF-16).
    const std::u8string text = name.filename().u8string();
    const std::optional<int> index =
        RunFileIndex(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    return index && first <= *index && *index <= last;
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

// Whether an existing file at path is also reached through the name of a run file of the range.
bool IsLinkedFromRunFile(const fs::path& path, int first, int last) {
    std::error_code error;
    // With a single link, a plain run file can be this file only under the same name, which
    // the caller has checked; only symbolic links then need a look. The C runtime on Windows
    // counts one link for every file, so there every run file is compared.
#ifdef _WIN32
    const bool hardLinked = true;
#else
    const bool hardLinked = fs::hard_link_count(path, error) > 1;
#endif
    for (const fs::directory_entry& entry : fs::directory_iterator(".", error)) {
        // The type first: it comes with the entry, while the name costs a conversion.
        if ((hardLinked || entry.is_symlink(error)) && NamesIndexIn(entry.path(), first, last) &&
            fs::equivalent(entry.path(), path, error))
            return true;
    }
    return false;
}

} // namespace

bool NamesRunFileOfRange(const char* path, int first, int last) {
    if (first > last || *path == '\0')
        return false;
    std::error_code error;
    const fs::path written = PathFromUtf8(path);
    const fs::path target = WriteTarget(written);
    const fs::path here = fs::current_path(error);
    if (!target.empty() && target.parent_path() == here && NamesIndexIn(target, first, last))
        return true;
    return fs::exists(written, error) && IsLinkedFromRunFile(written, first, last);
}
