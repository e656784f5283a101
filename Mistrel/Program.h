#pragma once

#include "Files/ExitStatus.h"

// Mistrel's entry function: starts the application in the folder of the results table that its
// one argument names (the table, whatever its name, or the folder of Testdata.txt), if any, or
// else in the folder of the table picked in the open dialog when the working folder holds no
// Testdata.txt (see EnterTableFolder), creates the window (which sorts the table there and
// reports) and ends without running the message loop. Returns the sort's status as the batch
// tool's sort does (kExitDone, kExitProblems: records skipped, kExitNothingDone: no group file
// changed), or kExitNothingDone after the standard error box when the folder given is no folder
// to work in; nothing is sorted then.
int MistrelMain();
