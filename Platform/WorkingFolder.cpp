/*
 * Makes the folder named by a program's single argument its working folder, accepting in its place
 * a file that the program reads there. The command line is gathered into a list and passed to the
 * function that does the work, where the argument is made absolute, cut to its parent folder if it
 * names such a file, checked, and entered last. Each refusal returns its reason before the folder
 * has changed, so the process stays where it was.
 */
#include "WorkingFolder.h"

#include "Files/ErrorText.h"
#include "Files/FileIdentity.h"
#include "Files/FullPath.h"
#include "ParamStr.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

std::string Refused(const fs::path& path, const std::string& why) {
    return "Unable to work in the folder given.\n" + Utf8Of(path) + ": " + why;
}

// Whether given, which is no folder, is one of files in its folder: by its name, or as the file
// that such a name opens there (in another case of letters, on Windows).
bool NamesFolderFile(const fs::path& given, const TFolderFiles& files) {
    // A path whose kind cannot be found out counts as no folder and goes on to the name tests.
    std::error_code ignored;
    if (files.Empty() || fs::is_directory(given, ignored))
        return false;
    if (files.names(Utf8Of(given.filename())))
        return true;
    // With Testdata.txt expected and TESTDATA.TXT given, the test above fails; here the entry
    // Testdata.txt passes by name, and SameFile decides. If the parent cannot be opened, the loop
    // has nothing to run over.
    for (const fs::directory_entry& entry : fs::directory_iterator(given.parent_path(), ignored))
        if (files.names(Utf8Of(entry.path().filename())) &&
            SameFile(Utf8Of(given), Utf8Of(entry.path())))
            return true;
    return false;
}

bool IsFile(const fs::path& path) {
    std::error_code ignored;
    // False for a missing path too, which is then left for NoFolder to report as "no such folder".
    return fs::exists(path, ignored) && !fs::is_directory(path, ignored);
}

// Why folder is no folder to work in; empty when it is one.
std::string NoFolder(const fs::path& folder) {
    std::error_code error;
    ClearSystemError();
    const fs::file_status status = fs::status(folder, error);
    switch (status.type()) {
    case fs::file_type::directory:
        return {};
    case fs::file_type::not_found:
        return "no such folder";
    // The status query itself failed, so the reason comes from the system error, cleared above so
    // that an older one is not reported.
    case fs::file_type::none:
        return ReasonText(LastSystemError());
    default:
        return "is a file, not a folder";
    }
}

} // namespace

TFolderFiles TFolderFiles::Named(const std::string& fileName) {
    if (fileName.empty())
        return {};
    // The name is captured by value, as the function outlives the argument.
    return {fileName, [fileName](std::string_view name) { return name == fileName; }};
}

std::string EnterFolderArgument(const std::vector<std::string>& arguments,
                                const std::string& program, const TFolderFiles& files,
                                std::string* fileGiven) {
    if (arguments.empty())
        return {};
    const std::string& file = files.description;
    if (arguments.size() > 1)
        return program + " takes one folder to work in" +
               (files.Empty() ? "" : " (or the " + file + " in it)") + ", not " +
               std::to_string(arguments.size()) + " arguments.";
    std::error_code ignored;
    const fs::path given = fs::absolute(PathFromUtf8(arguments[0]), ignored);
    const bool aFileGiven = NamesFolderFile(given, files);
    if (!files.Empty() && !aFileGiven && IsFile(given))
        return Refused(given, "is not " + file + "; " + program + " takes the folder of " + file +
                                  ", or " + file + " itself");
    // For runs/Testdata.txt this is runs, which must exist even though the file need not.
    const fs::path folder = aFileGiven ? given.parent_path() : given;
    if (const std::string why = NoFolder(folder); !why.empty())
        return Refused(folder, why);
    std::error_code error;
    ClearSystemError();
    fs::current_path(folder, error);
    if (error)
        return Refused(folder, ReasonText(LastSystemError()));
    // Set only once the folder is entered, so a refusal leaves the caller's string untouched.
    if (aFileGiven && fileGiven)
        *fileGiven = Utf8Of(given.filename());
    return {};
}

std::string EnterFolderOfCommandLine(const std::string& program, const TFolderFiles& files,
                                     std::string* fileGiven) {
    std::vector<std::string> arguments;
    for (int index = 1; index <= ParamCount(); ++index)
        arguments.push_back(ParamStr(index));
    return EnterFolderArgument(arguments, program, files, fileGiven);
}
