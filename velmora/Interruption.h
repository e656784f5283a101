#pragma once

#include <cstdint>
#include <string>

// What a stopped job left behind. On SIGINT or SIGTERM (on a Windows console: Ctrl-C or
// Ctrl-Break) the tool clears its progress line, writes one line saying what the job left,
// and ends with the status a shell gives a program that the signal ended (128 + its number:
// 130 or 143; 130 for both keys on Windows). The job keeps the facts of that line up to date
// as it goes; the handler formats them with calls that are safe in a signal handler.

// Installs the handlers. Until a job begins, stopping the tool says nothing more.
void EndOnInterrupt();

// Whether the progress line stands on the terminal, to be cleared first.
void NoteProgressLine(bool shown);

// A tabulation of the rows startIndex to endIndex into the report reportName begins.
void TabulationBegins(const std::string& reportName, int startIndex, int endIndex);
// The report holds its first rowsWritten rows whole.
void RowsWritten(std::int64_t rowsWritten);

// A sort begins by reading its table; no group file is changed yet.
void SortBegins();
// The sort writes the group file of groupNumber (1 to 15); the earlier ones are done.
void GroupFileBegins(int groupNumber);

// The job has ended: it says itself what it did.
void JobEnds();
