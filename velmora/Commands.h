#pragma once

#include <optional>
#include <string>

// The jobs of the batch tool. Each returns the exit status: 0 when everything was read and
// written, 1 when the job was done but problems were reported, 2 when nothing was written.
enum ExitStatus { kExitDone = 0, kExitProblems = 1, kExitNothingDone = 2 };

// Writes the peak report of the run files startText to endText (index texts as the window's
// boxes take them) to output, or to standard output when output is "-"; jobs run files are
// read at once (unset: the default).
int RunTabulate(const std::string& startText, const std::string& endText, const std::string& output,
                std::optional<int> jobs);

// Sorts "Testdata.txt" into "vat01.txt" to "vat15.txt".
int RunSort();
