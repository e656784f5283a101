#pragma once

#include <string>

// The results table to sort, in the working folder, or why the command line names none.
struct TableChoice {
    std::string table;   // the table's name in the working folder
    std::string refused; // why the argument was refused, for the standard error box; or empty
};

// Makes the folder of the results table the working folder. With an argument, that is the
// folder of the file that it names, whatever the file's name, which is the table; or the folder
// that it names, whose table is Testdata.txt. In a folder that holds Testdata.txt, that is the
// table. Started without either (from a menu or a desktop icon), Mistrel offers the open
// dialog: the folder of the table picked becomes the working folder; a folder that cannot be
// entered is refused in the standard error box and the dialog comes again, until the user picks
// a table or cancels, which leaves the working folder as it was and Testdata.txt the table. A
// refusal of the argument leaves the working folder as it was.
TableChoice EnterTableFolder();
