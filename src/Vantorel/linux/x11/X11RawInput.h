#pragma once

#include "PlatformLayer.h"

#include <QObject>

#include <xcb/xcb.h>

#include <functional>

class QSocketNotifier;

// The raw input events of XInput 2.1 for the whole desktop, on a connection of its own to the
// display the DISPLAY variable names, as Qt's. Raw events reach every client that selects them,
// whichever window has the focus or holds a grab, and reading them takes nothing from anyone.
class X11RawInput : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const xcb_ge_generic_event_t&)>;

    // `what` names the events' reader in the log; `handler` gets each raw event.
    X11RawInput(const char* what, Handler handler, QObject* parent = nullptr);
    ~X11RawInput() override;

    // False when there is no X server or it lacks XInput 2.1; then nothing is ever reported.
    bool available() const { return m_notifier; }
    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }

    // Selects the raw events of `mask` (XCB_INPUT_XI_EVENT_MASK_RAW_*) from all master devices,
    // replacing the earlier selection; 0 selects none. Whether the server took it.
    bool select(quint32 mask);
    // Handles every event received so far, also those xcb queued while it waited for a reply,
    // which the socket notifier does not see.
    void readEvents();

private:
    const char* m_what;
    Handler m_handler;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    quint8 m_inputOpcode = 0;
    QSocketNotifier* m_notifier = nullptr;
};
