#pragma once

#include "Platform/OpenDialog.h"

#include <QFileDialog>

// Shows dialog, whose mode its caller has set, with the settings of files: title, filter, the
// initial folder and the file name. When the user accepts, files' FileName becomes the full path
// of the chosen file; true then, false when cancelled.
bool RunFileDialog(QFileDialog& dialog, TOpenDialog& files);
