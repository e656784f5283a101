#include "StagedFiles.h"

#include "ErrorText.h"
#include "FullPath.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <cstdio>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// How many names a temporary tries ("vat05.txt.new", "vat05.txt.new1", ...) before giving up.
constexpr int kNameTries = 100;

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

// Moves from to to, replacing a file there: "" when done, else the system's reason.
std::string Move(const std::string& from, const std::string& to) {
    if (MoveFileExW(OpeningPath(from).c_str(), OpeningPath(to).c_str(), MOVEFILE_REPLACE_EXISTING))
        return "";
    return WindowsErrorText(GetLastError());
}

#else

SystemError CreateNew(const std::string& name) {
    const int descriptor = open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return LastSystemError();
    close(descriptor);
    return {};
}

std::string Move(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? "" : ErrorText(errno);
}

#endif

// A new, empty file named base + suffix (and a number, when that name is taken); "" with why
// set when none can be made.
std::string CreateBeside(const std::string& base, const char* suffix, std::string& why) {
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        std::string name = base + suffix + (attempt > 0 ? std::to_string(attempt) : "");
        const SystemError error = CreateNew(name);
        if (error.error == 0)
            return name;
        if (error.error != EEXIST) {
            why = ReasonText(error);
            return "";
        }
    }
    why = ErrorText(EEXIST);
    return "";
}

// The file that writing to target reaches: a symbolic link's own file.
std::string FileOf(const std::string& target) {
    std::error_code error;
    const fs::path place = OpeningPath(target);
    if (!fs::is_symlink(place, error))
        return target;
    const fs::path linked = fs::weakly_canonical(place, error);
    return error ? target : Utf8Of(linked);
}

bool Exists(const std::string& name) {
    std::error_code error;
    return fs::exists(OpeningPath(name), error);
}

void Remove(const std::string& name) {
    std::error_code ignored;
    fs::remove(OpeningPath(name), ignored);
}

} // namespace

TStagedFiles::~TStagedFiles() {
    if (!committed)
        RemoveAll(&Staged::temporary);
}

std::string TStagedFiles::Stage(const std::string& target, std::string& why) {
    const std::string file = FileOf(target);
    std::string temporary = CreateBeside(file, ".new", why);
    if (!temporary.empty())
        files.push_back({temporary, file, ""});
    return temporary;
}

bool TStagedFiles::Commit(std::string& failedTarget, std::string& why) {
    if (!MoveTargetsAside(failedTarget, why) || !MoveTemporariesIn(failedTarget, why))
        return false;
    committed = true;
    RemoveAll(&Staged::aside);
    return true;
}

bool TStagedFiles::CommitSingle(std::string& why) {
    why = files.size() == 1 ? Move(files[0].temporary, files[0].target)
                            : "not one file staged but " + std::to_string(files.size());
    committed = why.empty();
    return committed;
}

// Moves each target's file to a name of its own beside it, so that the temporaries can be put
// in place and, should one fail, the old files back. A file that another program holds open
// without letting it be renamed is found here, before any target has changed.
bool TStagedFiles::MoveTargetsAside(std::string& failedTarget, std::string& why) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        Staged& file = files[i];
        if (!Exists(file.target))
            continue;
        file.aside = CreateBeside(file.target, ".old", why);
        if (!file.aside.empty()) {
            why = Move(file.target, file.aside);
            if (why.empty())
                continue;
            Remove(file.aside);
            file.aside.clear();
        }
        failedTarget = file.target;
        PutTargetsBack(i);
        return false;
    }
    return true;
}

bool TStagedFiles::MoveTemporariesIn(std::string& failedTarget, std::string& why) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        why = Move(files[i].temporary, files[i].target);
        if (why.empty())
            continue;
        failedTarget = files[i].target;
        for (std::size_t placed = 0; placed < i; ++placed)
            Move(files[placed].target, files[placed].temporary);
        PutTargetsBack(files.size());
        return false;
    }
    return true;
}

// Puts the old files of the first count targets back in their places.
void TStagedFiles::PutTargetsBack(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (files[i].aside.empty())
            continue;
        Move(files[i].aside, files[i].target);
        files[i].aside.clear();
    }
}

void TStagedFiles::RemoveAll(const std::string Staged::*name) {
    for (const Staged& file : files)
        if (!(file.*name).empty())
            Remove(file.*name);
}
