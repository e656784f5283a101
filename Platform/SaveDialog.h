#pragma once

#include "OpenDialog.h"

#include <string>

// The save dialog: the open dialog's settings, for a file to write. Backend.h lists the members
// that each backend defines.
class TSaveDialog : public TOpenDialog {
  public:
    using TOpenDialog::TOpenDialog;

    // Shows the modal dialog as TOpenDialog's does, but it accepts a file that does not exist
    // yet. The name taken is SavedName of what the user gave; with ofOverwritePrompt, when a
    // file of that name exists, OverwriteQuestion asks before it is accepted, and No lets the
    // user pick again. When the user accepts, FileName is that name, and its folder becomes
    // the working directory.
    bool Execute() override;

    // The name that the dialog takes for path, the full path of the name as the user typed it,
    // with the entry of FilterIndex chosen: the blanks around the name dropped, and a name
    // without a dot given the entry's AddedExtension; a name with a dot keeps its extension.
    std::string SavedName(const std::string& path) const;
};

// The extension that the save dialog gives a name typed without one while entry is chosen: its
// first pattern's, without the dot ("*.csv" gives "csv"); none when that pattern's extension
// is a wildcard ("*.*") or there is none.
std::string AddedExtension(const TFilterEntry& entry);

// The question before the existing file name (without its folder) is accepted.
std::string OverwriteQuestion(const std::string& name);
