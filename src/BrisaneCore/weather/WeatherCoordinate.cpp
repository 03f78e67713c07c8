#include "WeatherCoordinate.h"

#include <QUrlQuery>

#include <cmath>

std::optional<WeatherCoordinate> WeatherCoordinate::make(double latitude, double longitude) {
    if (!std::isfinite(latitude) || std::abs(latitude) > 90 || !std::isfinite(longitude) ||
        std::abs(longitude) > 180)
        return std::nullopt;
    // std::round takes halves away from zero and keeps the sign of -0.004 as -0.0.
    return WeatherCoordinate{std::round(latitude * 100) / 100, std::round(longitude * 100) / 100};
}

std::optional<WeatherCoordinate> WeatherCoordinate::fromCell(const QString& cell) {
    const QUrlQuery query(cell);
    bool latitudeRead = false;
    bool longitudeRead = false;
    const double latitude =
        query.queryItemValue(QStringLiteral("latitude")).toDouble(&latitudeRead);
    const double longitude =
        query.queryItemValue(QStringLiteral("longitude")).toDouble(&longitudeRead);
    if (!latitudeRead || !longitudeRead)
        return std::nullopt;
    return make(latitude, longitude);
}

namespace {

// As C's "%.2f" in the POSIX locale: a minus for every negative value, -0.0 included, which
// Qt's own formatting drops.
QString twoDecimals(double value) {
    const QString digits = QString::number(std::abs(value), 'f', 2);
    return std::signbit(value) && !std::isnan(value) ? u'-' + digits : digits;
}

} // namespace

QString WeatherCoordinate::cell() const {
    return QStringLiteral("latitude=") + latitudeText() + QStringLiteral("&longitude=") +
           longitudeText();
}

QString WeatherCoordinate::latitudeText() const {
    return twoDecimals(latitude);
}

QString WeatherCoordinate::longitudeText() const {
    return twoDecimals(longitude);
}
