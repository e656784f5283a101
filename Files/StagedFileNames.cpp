/*
 * Finds, creates and removes the names that staging uses. CreateBeside draws a name from
 * LeftoverName and has CreateNew claim it, drawing again only when the name is taken. The file is
 * closed at once, so callers get a name to open, not a handle.
 */
#include "StagedFileNames.h"

#include "CommitRecord.h"
#include "ErrorText.h"
#include "FullPath.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// How many random names a temporary tries before giving up.
constexpr int kNameTries = 10;

#ifdef _WIN32

// Creates the file name, which must not exist: no error when done.
SystemError CreateNew(const std::string& name) {
    ClearSystemError();
    const int descriptor =
        _wopen(OpeningPath(name).c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_NOINHERIT,
               _S_IREAD | _S_IWRITE);
    if (descriptor < 0)
        return LastSystemError();
    _close(descriptor);
    return {};
}

#else

SystemError CreateNew(const std::string& name) {
    // O_EXCL tests for the name and creates it in one step, so two programs cannot both claim it.
    const int descriptor = open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return LastSystemError();
    close(descriptor);
    return {};
}

#endif

} // namespace

std::string FileOf(const std::string& target) {
    std::error_code error;
    const fs::path place = OpeningPath(target);
    if (!fs::is_symlink(place, error))
        return target;
    // A temporary must lie beside the link's file: renaming over the link itself would replace the
    // link.
    const fs::path linked = fs::weakly_canonical(place, error);
    return error ? target : Utf8Of(linked);
}

bool NameExists(const std::string& name) {
    std::error_code error;
    // The link itself is looked at, so one that points nowhere still counts as an existing name.
    return fs::exists(fs::symlink_status(OpeningPath(name), error));
}

void RemoveName(const std::string& name) {
    std::error_code ignored;
    fs::remove(OpeningPath(name), ignored);
}

std::string CreateBeside(const std::string& file, std::string& why) {
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        std::string name = LeftoverName(file, "new");
        const SystemError error = CreateNew(name);
        if (error.error == 0)
            return name;
        // Another name would not help against other errors, such as a missing folder.
        if (error.error != EEXIST) {
            why = ReasonText(error);
            return "";
        }
    }
    why = ErrorText(EEXIST);
    return "";
}
