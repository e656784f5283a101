#include "Platform/BusyCursor.h"

#include <windows.h>

// No message is handled meanwhile, so nothing sets another cursor until the work is done.
TBusyCursor::TBusyCursor() {
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

TBusyCursor::~TBusyCursor() {
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}
