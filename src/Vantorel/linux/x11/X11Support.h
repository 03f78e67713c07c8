#pragma once

#include "PlatformLayer.h"

#include <QPoint>
#include <QRect>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// Small helpers shared by the X11 parts of the platform layer.
namespace X11Support {

// Replies and errors of xcb are malloc'ed; this frees them.
struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

// The application's own connection, or null when Qt does not run on xcb.
xcb_connection_t* connection();
// Whether the application's own connection still reaches the X server (one round trip).
bool serverReachable();
// Logs that a connection of ours to the server broke, serving `what`; not when the server itself
// went away, as Qt's connection says so then and ends the program.
void reportLostConnection(const char* what);
// The root window of the connection's first screen.
xcb_window_t rootWindow(xcb_connection_t* connection);
// The atom of `name` (one round trip; XCB_ATOM_NONE when the server does not answer).
xcb_atom_t atom(xcb_connection_t* connection, const char* name);

// X11 works in device pixels, Qt in device-independent ones. Each screen keeps its top-left
// corner in both and scales the rest by its device pixel ratio.
QPoint logicalPoint(QPoint devicePoint);
QRect deviceRect(const QRect& logicalRect);

} // namespace X11Support
