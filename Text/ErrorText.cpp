/*
 * Turns error numbers of the C library and of Windows into message text, returned as strings of
 * their own.
 */
#include "ErrorText.h"

#include <cstring>
#include <mutex>
#ifdef _WIN32
#include "FullPath.h"

#include <windows.h>
#endif

std::string ErrorText(int error) {
    // strerror may share one buffer between threads.
    static std::mutex sharedBuffer;
    // Held until the returned string is built, so the shared buffer is copied before another
    // caller can overwrite it.
    const std::lock_guard<std::mutex> lock(sharedBuffer);
    return std::strerror(error);
}

#ifdef _WIN32

std::string WindowsErrorText(unsigned long error) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return "it is open in another program; close it there and try again";
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0)
        return "Windows error " + std::to_string(error);
    // Copied by its length before the buffer that the system allocated is freed.
    std::wstring message(text, length);
    LocalFree(text);
    // "Access is denied." and its line break become "Access is denied", ready to stand inside a
    // longer message.
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' ||
                                message.back() == L' ' || message.back() == L'.'))
        message.pop_back();
    return Utf8Of(message);
}

#endif
