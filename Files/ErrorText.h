#pragma once

#include <string>
#include <string_view>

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

// Why the system refused to make the folder of a UTF-8 name the working folder, the call having
// failed with error. Windows before 10, and Windows 10 without long paths enabled, take no
// working folder of MAX_PATH (260) characters or more: that is said of such a folder.
std::string WhyNotWorkingFolder(std::string_view folder, const SystemError& error);

// Whether error is that of a write to a pipe whose reader has closed it.
bool IsClosedPipe(const SystemError& error);

// The system's text for an error number (errno), as strerror gives it; safe on any thread.
std::string ErrorText(int error);

#ifdef _WIN32
// Windows' own text for a Win32 error (GetLastError), as FormatMessageW gives it, without its
// closing full stop; the common cases read as a user thinks of them.
std::string WindowsErrorText(unsigned long error);
#endif
