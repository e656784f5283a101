#include "StagedFileNames.h"

#include "FullPath.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string FileOf(const std::string& target) {
    std::error_code error;
    const fs::path place = OpeningPath(target);
    if (!fs::is_symlink(place, error))
        return target;
    const fs::path linked = fs::weakly_canonical(place, error);
    return error ? target : Utf8Of(linked);
}

bool NameExists(const std::string& name) {
    std::error_code error;
    return fs::exists(fs::symlink_status(OpeningPath(name), error));
}

void RemoveName(const std::string& name) {
    std::error_code ignored;
    fs::remove(OpeningPath(name), ignored);
}
