#pragma once

#include "Files/ExitStatus.h"
#include "Platform/WorkingFolder.h"

// Corvell's entry function: starts the application in the folder that its one argument names,
// or the folder of the run file it names, if any (the run files are looked up there), shows the
// window and runs it until the window is closed. Returns kExitDone, or kExitNothingDone after the
// standard error box when that folder is no folder to work in.
int CorvellMain();

// The run files, any of which Corvell takes for its folder: given as its argument or dropped on
// its window.
TFolderFiles RunFilesOfFolder();
