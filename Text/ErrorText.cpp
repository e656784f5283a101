#include "ErrorText.h"

#include <cstring>
#include <mutex>

std::string ErrorText(int error) {
    // strerror may share one buffer between threads.
    static std::mutex sharedBuffer;
    const std::lock_guard<std::mutex> lock(sharedBuffer);
    return std::strerror(error);
}
