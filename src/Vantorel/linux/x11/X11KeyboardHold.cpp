#include "X11KeyboardHold.h"

#include "X11Support.h"

bool X11KeyboardHold::heldElsewhere() {
    xcb_connection_t* connection = X11Support::connection();
    if (!connection)
        return false;
    // Asking for the keyboard is the only way X tells whether another client holds it. Ours is
    // given back at once; a grab of our own (a shortcut being pressed) does not count.
    const xcb_window_t root = X11Support::rootWindow(connection);
    const X11Support::Reply<xcb_grab_keyboard_reply_t> reply(
        xcb_grab_keyboard_reply(connection,
                                xcb_grab_keyboard(connection, 0, root, XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                nullptr));
    if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS) {
        xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
        xcb_flush(connection);
    }
    return reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
}
