/*
 * Turns the errors of failed system calls into reasons a user can read. ClearSystemError belongs
 * before a call and LastSystemError straight after it, as later calls may overwrite the thread's
 * error. ReasonText prefers the Win32 error to errno where there is one, and WindowsErrorText
 * tries its own wordings before it asks the system.
 */
#include "ErrorText.h"

#include "FullPath.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#ifdef _WIN32
#include "Wide.h"

#include <windows.h>
#endif

void ClearSystemError() {
    errno = 0;
#ifdef _WIN32
    // ReasonText looks at this value first, so one left by an earlier call would hide the reason
    // of the next.
    _doserrno = 0;
#endif
}

SystemError LastSystemError() {
#ifdef _WIN32
    return {errno, _doserrno};
#else
    return {errno, 0};
#endif
}

bool IsClosedPipe(const SystemError& error) {
#ifdef _WIN32
    // The C runtime maps these to EINVAL or EPIPE, as it does other errors.
    constexpr DWORD kClosed[] = {ERROR_NO_DATA, ERROR_BROKEN_PIPE, ERROR_PIPE_NOT_CONNECTED};
    for (const DWORD closed : kClosed)
        if (error.windowsError == closed)
            return true;
#endif
    return error.error == EPIPE;
}

std::string ReasonText(const SystemError& error) {
#ifdef _WIN32
    if (error.windowsError != 0)
        return WindowsErrorText(error.windowsError);
#endif
    return ErrorText(error.error);
}

std::string WhyNotWorkingFolder([[maybe_unused]] std::string_view folder,
                                const SystemError& error) {
#ifdef _WIN32
    constexpr std::size_t kMaxPath = 260;
    const std::filesystem::path path = PathFromUtf8(folder);
    std::error_code ignored;
    // The absolute path is measured, as a short relative name may lead to a long one. The folder
    // must also exist: a long name that is merely missing keeps the system's own reason.
    if (std::filesystem::absolute(path, ignored).native().size() >= kMaxPath &&
        std::filesystem::is_directory(path, ignored))
        return "the path is too long for this system";
#endif
    return ReasonText(error);
}

std::string ErrorText(int error) {
    // strerror may share one buffer between threads.
    static std::mutex sharedBuffer;
    const std::lock_guard<std::mutex> lock(sharedBuffer);
    // The returned string is copied from the buffer before the lock is let go.
    return std::strerror(error);
}

#ifdef _WIN32

namespace {

// The errors that users meet most, said as they think of them.
const char* CommonErrorText(unsigned long error) {
    switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "it is open in another program; close it there and try again";
    case ERROR_ACCESS_DENIED:
        return "access is denied: it is read-only, or your Windows account may not use it";
    case ERROR_FILENAME_EXCED_RANGE:
        return "the path is too long for Windows (at most 255 characters a name)";
    case ERROR_INVALID_NAME:
        return "Windows takes no file name with any of : * ? \" < > | in it";
    default:
        return nullptr;
    }
}

} // namespace

std::string WindowsErrorText(unsigned long error) {
    if (const char* common = CommonErrorText(error))
        return common;
    wchar_t* text = nullptr;
    // The system allocates the text, which LocalFree must release; inserts are ignored because no
    // arguments are given to fill them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0)
        return "Windows error " + std::to_string(error);
    std::wstring message(text, length);
    LocalFree(text);
    // Drops the closing stop and line end, so that "Not found.\r\n" becomes "Not found".
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' ||
                                message.back() == L' ' || message.back() == L'.'))
        message.pop_back();
    return Narrow(message);
}

#endif
