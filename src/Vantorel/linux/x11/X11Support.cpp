/*
 * Wraps the xcb requests the X11 classes share and converts between device and logical
 * coordinates. Replies are held in Reply, so they are freed on each path. The conversions look up
 * the screen first and then scale around its top-left corner, which is the same in both systems;
 * input that lies on no screen comes back unchanged.
 */
#include "X11Support.h"

#include "Logging.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <cstring>

namespace {

// The screen whose logical frame holds `point`.
const QScreen* screenAt(QPoint logicalPoint) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().contains(logicalPoint))
            return screen;
    }
    return nullptr;
}

// Only the size is scaled: a logical 1920x1080 screen at (1920, 0) with ratio 1.5 gives 2880x1620,
// still at (1920, 0).
QRect deviceFrame(const QScreen* screen) {
    const QRect frame = screen->geometry();
    const double ratio = screen->devicePixelRatio();
    return QRect(frame.topLeft(), QSize(int(std::lround(frame.width() * ratio)),
                                        int(std::lround(frame.height() * ratio))));
}

// Scales the distance from the origin, not the point itself, so the origin maps to itself.
QPoint scaled(QPoint point, QPoint origin, double factor) {
    const QPoint offset = point - origin;
    return origin +
           QPoint(int(std::lround(offset.x() * factor)), int(std::lround(offset.y() * factor)));
}

} // namespace

xcb_connection_t* X11Support::connection() {
    const auto* application =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return application ? application->connection() : nullptr;
}

bool X11Support::serverReachable() {
    xcb_connection_t* const own = connection();
    if (!own || xcb_connection_has_error(own))
        return false;
    // The error flag tells only of failures xcb has already met; waiting for a reply brings out a
    // server that has gone since, hence the second check.
    const Reply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(own, xcb_get_input_focus(own), nullptr));
    return reply && !xcb_connection_has_error(own);
}

void X11Support::reportLostConnection(const char* what) {
    if (serverReachable())
        qCWarning(logDesktop, "Lost the X connection of the %s", what);
}

xcb_window_t X11Support::rootWindow(xcb_connection_t* connection) {
    // Needs a working connection, since the setup data is dereferenced unchecked.
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_atom_t X11Support::atom(xcb_connection_t* connection, const char* name) {
    // The 0 makes the server create the atom if no client has named it yet.
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, quint16(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QPoint X11Support::logicalPoint(QPoint devicePoint) {
    // With that same screen, device point (2220, 300) is offset by (300, 300), which shrinks to
    // (200, 200) and gives logical (2120, 200).
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect frame = deviceFrame(screen);
        if (frame.contains(devicePoint))
            return scaled(devicePoint, frame.topLeft(), 1.0 / screen->devicePixelRatio());
    }
    return devicePoint;
}

QRect X11Support::deviceRect(const QRect& logicalRect) {
    // The top-left corner alone picks the screen, so a rectangle reaching onto a second screen is
    // scaled by the first one's ratio throughout.
    const QScreen* screen = screenAt(logicalRect.topLeft());
    if (!screen)
        return logicalRect;
    const double ratio = screen->devicePixelRatio();
    const QPoint origin = screen->geometry().topLeft();
    return QRect(scaled(logicalRect.topLeft(), origin, ratio),
                 QSize(int(std::lround(logicalRect.width() * ratio)),
                       int(std::lround(logicalRect.height() * ratio))));
}
