#pragma once

// What the system says of the failures that the tests bring about, in its own words on each
// platform: on Windows its message for the Win32 error, elsewhere strerror's text.

#include <string>
#ifdef _WIN32
#include "Files/ErrorText.h"

#include <windows.h>
#endif

// A file that is not there.
inline std::string NoSuchFile() {
#ifdef _WIN32
    return WindowsErrorText(ERROR_FILE_NOT_FOUND);
#else
    return "No such file or directory";
#endif
}

// A file in a folder that is not there.
inline std::string NoSuchFolder() {
#ifdef _WIN32
    return WindowsErrorText(ERROR_PATH_NOT_FOUND);
#else
    return "No such file or directory";
#endif
}

// A file that this user may not write.
inline std::string AccessDenied() {
#ifdef _WIN32
    return WindowsErrorText(ERROR_ACCESS_DENIED);
#else
    return "Permission denied";
#endif
}
