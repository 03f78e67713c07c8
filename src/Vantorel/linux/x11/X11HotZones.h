#pragma once

#include "PlatformLayer.h"

#include "PanelPlatform.h"

#include <memory>
#include <optional>

class X11PointerMonitor;

// The displays' corners from the pointer over the whole desktop: each move the monitor reports
// is placed against the displays' frames as they are.
class X11HotZones : public HotZoneSensor {
    Q_OBJECT
public:
    X11HotZones(std::shared_ptr<X11PointerMonitor> pointer, const DisplaySource& displays,
                QObject* parent = nullptr);

    // Asks the server where the pointer is (one round trip).
    bool contains(const QString& displayKey) const override;

private:
    void moved(QPoint position);

    std::shared_ptr<X11PointerMonitor> m_pointer;
    const DisplaySource& m_displays;
    // The corner the last move was in.
    std::optional<QString> m_corner;
};
