#pragma once

#include "PlatformLayer.h"

#include "PanelPlatform.h"

#include <QHash>

#include <xcb/xcb.h>

class QScreen;
class QSocketNotifier;

// The displays as Qt's screens describe them: full frame = geometry, visible frame = available
// geometry; the key is the display's EDID identity when it has a serial number, so sizes follow
// the physical display, else its connector name.
//
// Qt re-reads the RandR monitors when the server announces a change, but keeps the old frame of a
// monitor that was moved or resized without a CRTC of its own (a display split off or rearranged
// with `xrandr --setmonitor`). So the monitors are also followed on a connection of our own, and
// their frames win over the screens' of the same name.
class ScreenDisplays : public DisplaySource {
    Q_OBJECT
public:
    explicit ScreenDisplays(QObject* parent = nullptr);
    ~ScreenDisplays() override;

    QList<PanelDisplay> displays() const override;
    static PanelDisplay display(const QScreen& screen);

private:
    void watch(QScreen* screen);
    void followMonitors();
    void readEvents();
    // Whether the monitors differ from the last reading.
    bool readMonitors();
    PanelDisplay withMonitorFrame(const QScreen& screen) const;

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    quint8 m_randrEvents = 0;
    QSocketNotifier* m_notifier = nullptr;
    // The monitors' frames by name, in device pixels.
    QHash<QString, QRect> m_monitors;
};
