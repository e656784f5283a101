#pragma once

#include "Platform/OpenDialog.h"

#include <windows.h>

#include <commdlg.h>

// Shows a Windows common file dialog with the settings of files (title, filter, the initial
// folder, the file name): show is GetOpenFileNameW or GetSaveFileNameW, flags what it adds to
// OFN_EXPLORER, OFN_ENABLESIZING and OFN_NOCHANGEDIR. When the user accepts, files' FileName
// becomes the chosen file and FilterIndex the entry chosen; true then, false when cancelled. The
// working directory stays as it was. Raises Exception, naming the dialog by what, when it cannot be
// shown.
bool RunFileDialog(TOpenDialog& files, BOOL(WINAPI* show)(LPOPENFILENAMEW), DWORD flags,
                   const std::string& what);
