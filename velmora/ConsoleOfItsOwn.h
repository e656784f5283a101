#pragma once

// Windows: velmora started from Explorer (a double click, a shortcut) has a console to itself,
// which closes the moment velmora ends.

// Whether velmora is the only program on its console.
bool HasConsoleOfItsOwn();

// Asks for a key and waits for one on the console, so that what velmora wrote stays to be read.
void WaitForAKey();
