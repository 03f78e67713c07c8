#pragma once

#include "PlatformLayer.h"

#include "LocationSource.h"

#include <memory>

class QGeoPositionInfoSource;

// The desktop's location service through QtPositioning's default source (GeoClue2). GeoClue asks
// the user through its own agent on the first request, so permission starts out granted here and
// turns to denied when the service refuses access.
class PositioningLocation : public LocationSource {
    Q_OBJECT
public:
    // Null when the machine has no positioning source at all.
    static std::unique_ptr<LocationSource> make();
    explicit PositioningLocation(QGeoPositionInfoSource* source);
    ~PositioningLocation() override;

    LocationAuthorization authorization() const override;
    void requestAuthorization() override;
    void requestLocation() override;
    void stopUpdates() override;

private:
    QGeoPositionInfoSource* m_source;
    bool m_denied = false;
};
