#pragma once

#include <stdexcept>
#include <string>

// The platform's exception: its message is what the standard error box shows.
class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// Raised by StrToInt when a text is not an integer.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};
