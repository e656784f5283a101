#pragma once

#include <QMargins>

#include <functional>

class QWidget;

// Calls announced with the margins of the frame that an X11 window manager puts around the
// top-level window, each time the manager announces them (_NET_FRAME_EXTENTS), and at once if
// it already has; on other window systems, never. Qt 6.4 reads that frame only when asked and
// keeps what it read: read while the manager is still framing a new window, it stays empty.
void WatchFrameExtents(QWidget* window, std::function<void(const QMargins& frame)> announced);
