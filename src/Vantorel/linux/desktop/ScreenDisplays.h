#pragma once

#include "PlatformLayer.h"

#include "PanelPlatform.h"

#include <QHash>

#include <memory>

class QScreen;

// The frames of the monitors by their screens' names, in device pixels, where the display server
// knows them better than Qt's screens do.
class MonitorFrames : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual const QHash<QString, QRect>& frames() const = 0;

signals:
    void changed();
};

// The displays as Qt's screens describe them: full frame = geometry, visible frame = available
// geometry; the key is the display's EDID identity when it has a serial number, so sizes follow
// the physical display, else its connector name. A monitor's frame from the display server, when
// there is one, wins over the screen's of the same name.
class ScreenDisplays : public DisplaySource {
    Q_OBJECT
public:
    explicit ScreenDisplays(std::unique_ptr<MonitorFrames> monitors = nullptr,
                            QObject* parent = nullptr);

    QList<PanelDisplay> displays() const override;
    static PanelDisplay display(const QScreen& screen);

private:
    void watch(QScreen* screen);
    PanelDisplay withMonitorFrame(const QScreen& screen) const;

    std::unique_ptr<MonitorFrames> m_monitors;
};
