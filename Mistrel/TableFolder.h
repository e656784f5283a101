#pragma once

#include <string>

// Makes the folder of the results table the working folder. With an argument, or in a folder
// that holds Testdata.txt, that is the folder that the command line names (the folder, or the
// table in it), if any. Started without either (from a menu or a desktop icon), Mistrel offers
// the open dialog: the folder of the table picked becomes the working folder; a file of
// another name is refused in the standard error box and the dialog comes again, in that file's
// folder, until the user picks the table or cancels, which leaves the working folder as it was.
// Returns an empty text when done, the dialog's cancelling included; otherwise the working
// folder stays as it was, and the text says why the argument was refused, for the standard
// error box.
std::string EnterTableFolder();
