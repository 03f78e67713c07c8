/*
 * Turns pointer moves into entered and left signals for the displays' hot zones. Each move is
 * matched to a display key and compared with the key kept from the previous move; the old corner's
 * left goes out ahead of the new corner's entered.
 */
#include "X11HotZones.h"

#include "PanelGeometry.h"
#include "X11PointerMonitor.h"

X11HotZones::X11HotZones(std::shared_ptr<X11PointerMonitor> pointer, const DisplaySource& displays,
                         QObject* parent)
    : HotZoneSensor(parent)
    , m_pointer(std::move(pointer))
    , m_displays(displays) {
    connect(m_pointer.get(), &X11PointerMonitor::moved, this, &X11HotZones::moved);
}

bool X11HotZones::contains(const QString& displayKey) const {
    const QList<PanelDisplay> now = m_displays.displays();
    const std::optional<PanelDisplay> display = PanelGeometry::connected(now, displayKey);
    return display && PanelGeometry::pointerInHotZone(*display, m_pointer->position(),
                                                      PanelGeometry::primaryHeight(now));
}

// Every move inside a corner is reported, so a pause can begin there once the panel has closed.
void X11HotZones::moved(QPoint position) {
    const std::optional<PanelDisplay> under =
        PanelGeometry::hotZoneUnder(m_displays.displays(), position);
    const std::optional<QString> corner = under ? std::optional(under->key) : std::nullopt;
    // A jump from corner A straight to corner B arrives with A kept and B found, so left(A) is
    // emitted here before B replaces it.
    if (m_corner && m_corner != corner)
        emit left(*m_corner);
    m_corner = corner;
    if (corner)
        emit entered(*corner);
}
