#pragma once

// Corvell's entry function: starts the application in the folder that its one argument names,
// if any (the run files are looked up there), shows the window and runs it until the window is
// closed. Returns 0, or kExitFolderRefused after the standard error box when that folder is no
// folder to work in.
int CorvellMain();
