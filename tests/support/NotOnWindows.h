#pragma once

// Why some cases cannot run on Windows. Such a case carries NotOnWindows(reason) and skips
// itself with that reason where it is not null, so that the test list shows what did not run
// and why.
inline const char* const kNoFullDevice = "Windows has no full device like /dev/full";
inline const char* const kNoSymbolicLinks =
    "the standard library of mingw-w64 can neither make nor read symbolic links (the same check "
    "by file identity is tested with a hard link)";
inline const char* const kOtherErrorReasons =
    "Windows' C runtime gives other reasons (EACCES and ENOENT) than the one this case expects";
inline const char* const kNoFileSizeLimit =
    "Windows has no limit on a process's file size by which to make a write fail part way";
inline const char* const kNoFifosOrDevices =
    "a FIFO, a device or a socket cannot stand under a file's name in a folder on Windows";
inline const char* const kTextModeStopsAt1A =
    "in text mode Windows ends a file at its first 0x1A byte, so this file reads as one that ends "
    "early (which the case Empty covers)";

// reason on Windows; null elsewhere, where the case runs.
constexpr const char* NotOnWindows([[maybe_unused]] const char* reason) {
#ifdef _WIN32
    return reason;
#else
    return nullptr;
#endif
}
