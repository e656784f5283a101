#include "Platform/BusyCursor.h"

#include "BusyCursorShown.h"

#include <windows.h>

namespace {

int busyCursors = 0;

} // namespace

// Messages are handled meanwhile: the forms keep the cursor busy when the mouse moves.
TBusyCursor::TBusyCursor() {
    ++busyCursors;
    SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
}

TBusyCursor::~TBusyCursor() {
    --busyCursors;
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

bool BusyCursorShown() {
    return busyCursors > 0;
}
