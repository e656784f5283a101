#pragma once

#include <windows.h>

// The window that owns a modal box or dialog opened now: the active window, or else a visible
// form of the program; null when there is none (Mistrel's boxes).
HWND ModalOwner();
