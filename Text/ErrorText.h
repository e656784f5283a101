#pragma once

#include <string>

// The system's text for an error number (errno), as strerror gives it; safe on any thread.
std::string ErrorText(int error);

#ifdef _WIN32
// Windows' own text for a Win32 error (GetLastError), as FormatMessageW gives it, without its
// closing full stop; a file that another program holds open reads as such.
std::string WindowsErrorText(unsigned long error);
#endif
