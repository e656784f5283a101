#pragma once

#include <string>

// Why a file call failed: errno, and on Windows the Win32 error behind it, which the C runtime
// keeps beside errno (_doserrno) and which tells apart what errno lumps together: a file open
// in another program and one that may not be written are both EACCES.
struct SystemError {
    int error = 0;                  // errno
    unsigned long windowsError = 0; // 0 where there is none
};

// Forgets the calling thread's earlier errors, so that the next LastSystemError tells of a
// call made after this.
void ClearSystemError();

// The calling thread's error of its last failed file call.
SystemError LastSystemError();

// The reason to give for error: on Windows in Windows' own words where its error is known,
// else as strerror gives it.
std::string ReasonText(const SystemError& error);

// The system's text for an error number (errno), as strerror gives it; safe on any thread.
std::string ErrorText(int error);

#ifdef _WIN32
// Windows' own text for a Win32 error (GetLastError), as FormatMessageW gives it, without its
// closing full stop; the common cases read as a user thinks of them.
std::string WindowsErrorText(unsigned long error);
#endif
