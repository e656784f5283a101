#include "Platform/SaveDialog.h"
#include "FileDialog.h"
#include "Files/FullPath.h"
#include "Files/Wide.h"
#include "Platform/MessageDlg.h"

#include <filesystem>
#include <system_error>

// The Windows common save dialog. The dialog neither completes the name nor asks about an
// existing file itself, as it would do both before the blanks around the name are dropped: the
// question comes once it has closed, and No opens it again on the name taken.
bool TSaveDialog::Execute() {
    for (;;) {
        if (!RunFileDialog(*this, GetSaveFileNameW, 0, "save dialog"))
            return false;
        SetFileName(SavedName(FileName()));
        std::error_code unknown;
        const std::filesystem::path saved = PathFromUtf8(FileName());
        if (!Options().count(ofOverwritePrompt) || !std::filesystem::exists(saved, unknown) ||
            MessageDlg(OverwriteQuestion(Narrow(saved.filename().wstring())), mtWarning,
                       TMsgDlgButtons() << mbYes << mbNo) == mrYes)
            break;
    }
    // When the folder cannot be entered, the working folder stays; the file is written by its
    // full name.
    std::error_code ignored;
    std::filesystem::current_path(PathFromUtf8(FileName()).parent_path(), ignored);
    return true;
}
