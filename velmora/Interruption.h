#pragma once

#include <string>

// Stopping the tool. SIGINT, SIGTERM and SIGHUP (on a Windows console Ctrl-C and Ctrl-Break)
// only record the request: the job under way asks for it after each row or record and stops
// after the one it is writing, as Corvell's window does, and then says what it left from its
// own exact counts, ending with the status a shell gives a program that the signal ended
// (128 + its number: 130, 143 or 129; 130 for both keys on Windows, 143 for the console window
// closed). A second signal ends the
// tool at once, with the first one's status, except while the group files replace the old ones
// (TCommitSection): that ends first, and the job as after one signal.

// Installs the handlers.
void StopOnInterrupt();

// The signal that asked the tool to stop; 0 while none has.
int StopSignal();

// The status to end with after a stop.
int StopStatus();

// Prints the line that says what a stopped job left, on a line of its own.
void PrintStopLine(const std::string& message);

// Whether the progress line stands on the terminal, to be cleared first.
void NoteProgressLine(bool shown);
