#include "WorkingFolder.h"

#include "ParamStr.h"
#include "Text/FullPath.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

std::string Refused(const fs::path& path, const std::string& why) {
    return "Unable to work in the folder given.\n" + Utf8Of(path) + ": " + why;
}

// Whether given, which is no folder, is the table in its folder: by its name, or as the file
// that the table's name opens there (in another case of letters, on Windows).
bool NamesTable(const fs::path& given, const std::string& table) {
    std::error_code ignored;
    return !table.empty() && !fs::is_directory(given, ignored) &&
           (given.filename() == PathFromUtf8(table) ||
            fs::equivalent(given, given.parent_path() / PathFromUtf8(table), ignored));
}

bool IsFile(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(path, ignored) && !fs::is_directory(path, ignored);
}

// Why folder is no folder to work in; empty when it is one.
std::string NoFolder(const fs::path& folder) {
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    switch (status.type()) {
    case fs::file_type::directory:
        return {};
    case fs::file_type::not_found:
        return "no such folder";
    case fs::file_type::none:
        return error.message();
    default:
        return "is a file, not a folder";
    }
}

} // namespace

std::string EnterFolderArgument(const std::vector<std::string>& arguments,
                                const std::string& program, const std::string& table) {
    if (arguments.empty())
        return {};
    if (arguments.size() > 1)
        return program + " takes one folder to work in" +
               (table.empty() ? "" : " (or the " + table + " in it)") + ", not " +
               std::to_string(arguments.size()) + " arguments.";
    std::error_code ignored;
    const fs::path given = fs::absolute(PathFromUtf8(arguments[0]), ignored);
    const bool tableGiven = NamesTable(given, table);
    if (!table.empty() && !tableGiven && IsFile(given))
        return Refused(given, "is not " + table + "; " + program + " takes the folder of " + table +
                                  ", or " + table + " itself");
    const fs::path folder = tableGiven ? given.parent_path() : given;
    if (const std::string why = NoFolder(folder); !why.empty())
        return Refused(folder, why);
    std::error_code error;
    fs::current_path(folder, error);
    return error ? Refused(folder, error.message()) : std::string();
}

std::string EnterFolderOfCommandLine(const std::string& program, const std::string& table) {
    std::vector<std::string> arguments;
    for (int index = 1; index <= ParamCount(); ++index)
        arguments.push_back(ParamStr(index));
    return EnterFolderArgument(arguments, program, table);
}
