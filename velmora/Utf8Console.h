#pragma once

// Windows: lets a console show the tool's UTF-8 output (messages name files, whose names are
// UTF-8) for the run, and gives the console its own code page back when the tool ends. Output
// to pipes and files is left as it is.
void UseUtf8Console();

// Gives the console its own code page back now; also safe on the thread of a console control
// handler.
void RestoreConsoleCodePage();
