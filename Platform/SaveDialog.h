#pragma once

#include "OpenDialog.h"

// The save dialog: the open dialog's settings, for a file to write. Backend.h lists the members
// that each backend defines.
class TSaveDialog : public TOpenDialog {
  public:
    using TOpenDialog::TOpenDialog;

    // Shows the modal dialog as TOpenDialog's does, but it accepts a file that does not exist
    // yet, and with ofOverwritePrompt asks before accepting an existing file. When the user
    // accepts, the chosen file's folder also becomes the working directory.
    bool Execute() override;
};
