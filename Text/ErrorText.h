#pragma once

#include <string>

// The system's text for an error number (errno), as strerror gives it; safe on any thread.
std::string ErrorText(int error);
