#pragma once

// Whether a TBusyCursor is shown: the forms then show the busy cursor over their client area.
bool BusyCursorShown();
