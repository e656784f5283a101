#include "Platform/SaveDialog.h"
#include "Files/FullPath.h"

#include "FileDialog.h"
#include <filesystem>
#include <system_error>

// The Windows common save dialog.
bool TSaveDialog::Execute() {
    if (!RunFileDialog(*this, GetSaveFileNameW,
                       Options().count(ofOverwritePrompt) ? OFN_OVERWRITEPROMPT : 0, "save dialog"))
        return false;
    // When the folder cannot be entered, the working folder stays; the file is written by its
    // full name.
    std::error_code ignored;
    std::filesystem::current_path(PathFromUtf8(FileName()).parent_path(), ignored);
    return true;
}
