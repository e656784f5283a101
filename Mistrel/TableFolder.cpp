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

const char* const kProgram = "Mistrel";

TFolderFiles TableFiles() {
    return TFolderFiles::Named(TDataManip::kTableName);
}

// Whether the working folder holds anything under the table's name: whatever it is, the sort
// reads it, or says why it cannot.
bool TableIsHere() {
    std::error_code ignored;
    return std::filesystem::exists(
        std::filesystem::symlink_status(OpeningPath(TDataManip::kTableName), ignored));
}

// The open dialog, offered until the user picks the table or cancels. A pick is taken as the
// command line takes its argument, so the table is found by the same rule either way; a
// refused one leaves the working folder as it was, and the dialog opens again where it was.
void PickTable() {
    TOpenDialog dialog(nullptr);
    dialog.SetTitle("Pick the results table (Testdata.txt) to sort");
    dialog.SetFilter("Results table (Testdata.txt)|Testdata.txt|Text files (*.txt)|*.txt");
    while (dialog.Execute()) {
        const std::string refused =
            EnterFolderArgument({dialog.FileName()}, kProgram, TableFiles());
        if (refused.empty())
            return;
        Application->ShowException(Exception(refused));
        dialog.SetInitialDir(Utf8Of(PathFromUtf8(dialog.FileName()).parent_path()));
        dialog.SetFileName("");
    }
}

} // namespace

std::string EnterTableFolder() {
    if (ParamCount() > 0 || TableIsHere())
        return EnterFolderOfCommandLine(kProgram, TableFiles());
    PickTable();
    return {};
}
