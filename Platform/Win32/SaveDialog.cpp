#include "Platform/SaveDialog.h"
#include "FileDialog.h"

// The Windows common save dialog.
bool TSaveDialog::Execute() {
    return RunFileDialog(*this, GetSaveFileNameW,
                         Options().count(ofOverwritePrompt) ? OFN_OVERWRITEPROMPT : 0,
                         "save dialog");
}
