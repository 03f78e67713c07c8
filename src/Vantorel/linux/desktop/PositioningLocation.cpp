#include "PositioningLocation.h"

#include <QGeoPositionInfoSource>

#include <cmath>

std::unique_ptr<LocationSource> PositioningLocation::make() {
    QGeoPositionInfoSource* source = QGeoPositionInfoSource::createDefaultSource(nullptr);
    if (!source)
        return nullptr;
    return std::make_unique<PositioningLocation>(source);
}

PositioningLocation::PositioningLocation(QGeoPositionInfoSource* source)
    : m_source(source) {
    m_source->setParent(this);
    // A town-sized fix is all the weather needs.
    m_source->setPreferredPositioningMethods(
        QGeoPositionInfoSource::NonSatellitePositioningMethods);
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this,
            [this](const QGeoPositionInfo& info) {
                const double accuracy = info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy)
                                            ? info.attribute(QGeoPositionInfo::HorizontalAccuracy)
                                            : 0;
                emit located({Fix{info.coordinate().latitude(),
                                  info.coordinate().longitude(),
                                  std::isnan(accuracy) ? -1 : accuracy,
                                  info.timestamp(),
                                  {}}});
            });
    connect(m_source, &QGeoPositionInfoSource::errorOccurred, this,
            [this](QGeoPositionInfoSource::Error error) {
                if (error != QGeoPositionInfoSource::AccessError) {
                    emit failed();
                    return;
                }
                m_denied = true;
                emit authorizationChanged();
            });
}

PositioningLocation::~PositioningLocation() = default;

LocationAuthorization PositioningLocation::authorization() const {
    return m_denied ? LocationAuthorization::denied : LocationAuthorization::authorized;
}

void PositioningLocation::requestAuthorization() {}

void PositioningLocation::requestLocation() {
    m_source->requestUpdate(int(WeatherLocating::answerTime * 1000));
}

// Only single requests are made, and those end by themselves: there are no updates to stop.
void PositioningLocation::stopUpdates() {}
