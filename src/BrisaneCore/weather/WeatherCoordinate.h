#pragma once

#include <QString>

#include <optional>

// A location rounded to a cell of about one kilometre before it leaves the machine.
struct WeatherCoordinate {
    double latitude = 0;  // degrees, two decimals
    double longitude = 0; // degrees, two decimals

    // None unless finite with |latitude| <= 90 and |longitude| <= 180. Rounds each to two
    // decimals, halves away from zero.
    static std::optional<WeatherCoordinate> make(double latitude, double longitude);
    // Rebuilds a coordinate from a stored cell: the first "latitude" and "longitude" items of the
    // query text. None for an empty cell, a missing item, an unreadable number or invalid values.
    static std::optional<WeatherCoordinate> fromCell(const QString& cell);

    // "latitude=52.37&longitude=4.90": two decimals, dot separator, whatever the locale.
    QString cell() const;
    // Each value as the cell writes it ("52.37", "-0.00").
    QString latitudeText() const;
    QString longitudeText() const;

    bool operator==(const WeatherCoordinate&) const = default;
};
