#pragma once

#include "Clock.h"
#include "LocationSource.h"

// The place the user chose in Settings, answered as a fix of that place, named. It needs no
// permission.
class ManualLocation : public LocationSource {
    Q_OBJECT
public:
    ManualLocation(const WeatherPlace& place, Clock& clock, QObject* parent = nullptr);

    LocationAuthorization authorization() const override;
    void requestAuthorization() override;
    // Answers later, from the event loop, as a real service does.
    void requestLocation() override;
    void stopUpdates() override;

private:
    WeatherPlace m_place;
    Clock& m_clock;
    bool m_pending = false;
};
