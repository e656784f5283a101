#pragma once

#include "Platform/OpenDialog.h"

#include <windows.h>

#include <commdlg.h>

// Shows a Windows common file dialog with the settings of files (title, filter, the file name),
// opening in the working directory: show is GetOpenFileNameW or GetSaveFileNameW, flags what it
// adds to OFN_EXPLORER and OFN_ENABLESIZING. When the user accepts, files' FileName becomes the
// chosen file and the file's folder the working directory; true then, false when cancelled.
// Raises Exception, naming the dialog by what, when it cannot be shown.
bool RunFileDialog(TOpenDialog& files, BOOL(WINAPI* show)(LPOPENFILENAMEW), DWORD flags,
                   const std::string& what);
