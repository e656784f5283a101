#include "TableFolder.h"

#include "Data.h"
#include "Files/FullPath.h"
#include "Platform/Application.h"
#include "Platform/Exception.h"
#include "Platform/OpenDialog.h"
#include "Platform/ParamStr.h"
#include "Platform/WorkingFolder.h"

#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

const char* const kProgram = "Mistrel";

// Whether the working folder holds anything under the table's name: whatever it is, the sort
// reads it, or says why it cannot.
bool TableIsHere() {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(OpeningPath(TDataManip::kTableName), ignored));
}

// Whether path names a file that is there and is no folder: a table, whatever its name.
bool IsTable(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(path, ignored) && !fs::is_directory(path, ignored);
}

// Enters the folder of the file or folder given: a file is the table, whatever its name; a
// folder, or a Testdata.txt not yet there, has Testdata.txt for its table.
TableChoice EnterFolderOf(const std::vector<std::string>& arguments) {
    if (arguments.size() == 1) {
        std::error_code ignored;
        const fs::path given = fs::absolute(PathFromUtf8(arguments[0]), ignored);
        if (IsTable(given))
            return {Utf8Of(given.filename()),
                    EnterFolderArgument({Utf8Of(given.parent_path())}, kProgram)};
    }
    return {TDataManip::kTableName,
            EnterFolderArgument(arguments, kProgram, TFolderFiles::Named(TDataManip::kTableName))};
}

// The open dialog, offered until the user picks a table or cancels. A pick is taken as the
// command line takes its argument; a folder that cannot be entered is refused, and the dialog
// opens again where it was.
TableChoice PickTable() {
    TOpenDialog dialog(nullptr);
    dialog.SetTitle("Pick the results table to sort");
    dialog.SetFilter("Text files (*.txt)|*.txt|All files (*)|*");
    while (dialog.Execute()) {
        TableChoice picked = EnterFolderOf({dialog.FileName()});
        if (picked.refused.empty())
            return picked;
        Application->ShowException(Exception(picked.refused));
        dialog.SetInitialDir(Utf8Of(PathFromUtf8(dialog.FileName()).parent_path()));
        dialog.SetFileName("");
    }
    return {TDataManip::kTableName, {}};
}

std::vector<std::string> Arguments() {
    std::vector<std::string> arguments;
    for (int index = 1; index <= ParamCount(); ++index)
        arguments.push_back(ParamStr(index));
    return arguments;
}

} // namespace

TableChoice EnterTableFolder() {
    if (ParamCount() > 0)
        return EnterFolderOf(Arguments());
    if (TableIsHere())
        return {TDataManip::kTableName, {}};
    return PickTable();
}
