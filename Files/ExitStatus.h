#pragma once

// The statuses with which the programs and the batch tool end: 0 when everything was read and
// written, 1 when the job was done but problems were reported, 2 when it was not done: nothing
// was written (a program whose command line names no folder it can work in does nothing), or
// only the rows of a report that a failed write cut short; 3 when the job was done but a series'
// %RSD is above the most that velmora's --max-rsd allows, whether or not there were problems
// too. A stop ends with the status a shell gives a program that the signal ended (128 + its
// number). When the reader of standard output closes it before the end (velmora ... - | head),
// the batch tool ends without a word with the status a shell gives a program that SIGPIPE
// ended, on Windows too.
enum ExitStatus {
    kExitDone = 0,
    kExitProblems = 1,
    kExitNothingDone = 2,
    kExitRsdAbove = 3,
    kExitReaderGone = 141, // 128 + SIGPIPE
};
