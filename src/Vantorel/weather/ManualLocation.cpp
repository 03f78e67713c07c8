/*
 * Answers a location request with one fix at the chosen place's unchanging coordinates, delivered
 * from the event loop unless stopUpdates() comes first.
 */
#include "ManualLocation.h"

#include <cmath>

ManualLocation::ManualLocation(const WeatherPlace& place, Clock& clock, QObject* parent)
    : LocationSource(parent)
    , m_place(place)
    , m_clock(clock) {}

LocationAuthorization ManualLocation::authorization() const {
    return LocationAuthorization::authorized;
}

void ManualLocation::requestAuthorization() {}

void ManualLocation::requestLocation() {
    m_pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Clearing the flag here makes two requests queued together give one fix, and none
            // after stopUpdates().
            if (!std::exchange(m_pending, false))
                return;
            const QDateTime now = m_clock.wallDate();
            emit located({Fix{m_place.coordinate.latitude, m_place.coordinate.longitude, 0, now,
                              m_place.name}});
        },
        Qt::QueuedConnection);
}

void ManualLocation::stopUpdates() {
    m_pending = false;
}
