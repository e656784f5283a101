#pragma once

#include "Platform/OpenDialog.h"

#include <QFileDialog>

// Shows dialog, whose mode its caller has set, with the settings of files: title, filter, the
// initial folder and the file name. When the user accepts, files' FileName becomes the full path
// of the chosen file and FilterIndex the entry chosen; true then, false when cancelled.
bool RunFileDialog(QFileDialog& dialog, TOpenDialog& files);

// The entry of files' filter chosen in dialog, counted from 1. With the patterns hidden, Qt
// gives the filter as its list shows it, which is the entry's description.
int ChosenFilterIndex(const QFileDialog& dialog, const TOpenDialog& files);
