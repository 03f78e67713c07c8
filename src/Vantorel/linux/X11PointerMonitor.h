#pragma once

#include "PlatformLayer.h"

#include "PanelPlatform.h"

#include <QElapsedTimer>
#include <QTimer>

#include <xcb/xcb.h>

class QSocketNotifier;

// The pointer over the whole desktop, from the raw input events of XInput 2.1 on a connection of
// its own. Raw events carry no position, so it is queried from the server, at most once per
// frame interval however fast the mouse reports; a still mouse sends nothing and wakes nothing.
class X11PointerMonitor : public PointerMonitor {
    Q_OBJECT
public:
    // Opens its connection to the display the DISPLAY variable names, as Qt does.
    explicit X11PointerMonitor(QObject* parent = nullptr);
    ~X11PointerMonitor() override;

    // False when there is no X server or it lacks XInput 2.1; the monitor then reports nothing.
    bool available() const { return m_notifier; }
    QPoint position() const override;

    static constexpr std::chrono::milliseconds interval{16};

private:
    void readEvents();
    void handle(const xcb_generic_event_t& event);
    void report();
    std::optional<QPoint> query() const;

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    quint8 m_inputOpcode = 0;
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_pending;
    QElapsedTimer m_sinceQuery;
};
