#pragma once

#include <string>

// Windows: velmora started from Explorer (a double click, a shortcut, a folder dropped on it)
// has a console to itself, which closes the moment velmora ends.

// Whether velmora is the only program on its console, and that console's window is shown: a
// person may be looking at it. (A scheduled task's console is hidden, and nobody waits there
// for a key.)
bool HasConsoleOfItsOwn();

// Asks for a key and waits for one on the console, so that what velmora wrote stays to be read.
void WaitForAKey();

// velmora as cmd is to be given it: "velmora" where the PATH holds its folder, else the quoted
// full path of velmora.exe.
std::string ProgramAsTyped();
