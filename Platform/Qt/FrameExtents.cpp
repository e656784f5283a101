/*
 * Learns a window's frame margins on X11 by reading a property from the server, once at the start
 * and again after each change that an application-wide event filter sees. The watcher is a child
 * of the widget, so it is deleted with it and takes its filter away.
 */
#include "FrameExtents.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const char* const kExtents = "_NET_FRAME_EXTENTS";

// Waits for the server's answer. The 0 asks for the atom to be created if it does not exist yet,
// so that a later announcement can still be matched; a failed request gives XCB_ATOM_NONE.
xcb_atom_t ExtentsAtom(xcb_connection_t* connection) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(kExtents)), kExtents);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Lives as long as its window, watching the X events for the window's frame extents.
class ExtentsWatch : public QObject, public QAbstractNativeEventFilter {
  public:
    // winId() creates the native window if there is none yet. Read() comes last because it may
    // call announced at once, before the constructor returns.
    ExtentsWatch(QWidget* watched, xcb_connection_t* server,
                 std::function<void(const QMargins&)> onAnnounced)
        : QObject(watched), window(static_cast<xcb_window_t>(watched->winId())), connection(server),
          atom(ExtentsAtom(server)), announced(std::move(onAnnounced)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        Read();
    }
    ~ExtentsWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    ExtentsWatch(const ExtentsWatch&) = delete;
    ExtentsWatch& operator=(const ExtentsWatch&) = delete;

    // Reads the extents once the event has been handled: the window is moved in reply.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit only marks an event sent by another client, so it is masked off before the
        // type is compared.
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        // A deleted property is passed over. The queued call is tied to this object, so it is
        // dropped if the window goes first.
        if (change->window == window && change->atom == atom &&
            change->state == XCB_PROPERTY_NEW_VALUE)
            QMetaObject::invokeMethod(
                this, [this] { Read(); }, Qt::QueuedConnection);
        // False lets Qt handle the event as usual.
        return false;
    }

  private:
    // The property holds four numbers: left, right, top, bottom.
    void Read() {
        const auto cookie = xcb_get_property(connection, 0, window, atom, XCB_ATOM_CARDINAL, 0, 4);
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection, cookie, nullptr), &std::free);
        // The request asked for 4 units of 32 bits, so a full answer is 16 bytes; a property that
        // is absent or of another shape announces nothing.
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
            return;
        const auto* sides = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        // QMargins takes left, top, right, bottom, so the middle two change places: 4, 5, 30, 6
        // becomes left 4, top 30, right 5, bottom 6.
        announced(QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]),
                           static_cast<int>(sides[1]), static_cast<int>(sides[3])));
    }

    xcb_window_t window;
    xcb_connection_t* connection;
    xcb_atom_t atom;
    std::function<void(const QMargins&)> announced;
};

} // namespace

void WatchFrameExtents(QWidget* window, std::function<void(const QMargins& frame)> announced) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection())
        new ExtentsWatch(window, x11->connection(), std::move(announced));
}
