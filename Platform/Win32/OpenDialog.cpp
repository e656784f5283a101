#include "Platform/OpenDialog.h"
#include "FileDialog.h"

// The Windows common open dialog; the read-only box is hidden, as nothing here opens a file
// for writing through it.
bool TOpenDialog::Execute() {
    return RunFileDialog(*this, GetOpenFileNameW,
                         OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, "open dialog");
}
