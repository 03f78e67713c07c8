#pragma once

#include "PlatformLayer.h"

#include "ScreenDisplays.h"

#include <xcb/xcb.h>

class QSocketNotifier;

// The RandR monitors, followed on a connection of our own. Qt re-reads them when the server
// announces a change, but keeps the old frame of a monitor that was moved or resized without a
// CRTC of its own (a display split off or rearranged with `xrandr --setmonitor`).
class X11Monitors : public MonitorFrames {
    Q_OBJECT
public:
    // Opens its connection to the display the DISPLAY variable names, as Qt does; with no server,
    // or one without RandR 1.5, it knows no monitors.
    explicit X11Monitors(QObject* parent = nullptr);
    ~X11Monitors() override;

    const QHash<QString, QRect>& frames() const override { return m_monitors; }

private:
    void readEvents();
    // Whether the monitors differ from the last reading.
    bool readMonitors();

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    quint8 m_randrEvents = 0;
    QSocketNotifier* m_notifier = nullptr;
    QHash<QString, QRect> m_monitors;
};
