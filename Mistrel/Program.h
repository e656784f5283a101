#pragma once

#include "Files/ExitStatus.h"

// Mistrel's entry function: starts the application in the folder that its one argument names
// (the folder, or the results table in it), if any, or else in the folder of the table picked
// in the open dialog when the working folder holds none (see EnterTableFolder), creates the
// window (which sorts the results table there and reports) and ends without running the
// message loop. Returns kExitDone, or kExitNothingDone after the standard error box when the folder
// given is no folder to work in; nothing is sorted then.
int MistrelMain();
