#pragma once

#include "WeatherSnapshot.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The cache file's content: the last good snapshot and the location cell its place name belongs
// to. Encoding and decoding work on the file's bytes; reading and writing the file is the
// application's.
struct WeatherCache {
    // Files of this size or larger are not decoded.
    static constexpr qsizetype maximumSize = 131072;

    WeatherSnapshot snapshot;
    QString localityCell;

    // Compact JSON; dates are seconds since 2001-01-01 00:00:00 UTC.
    QByteArray encode() const;
    // None for oversized, malformed, incomplete or wrongly typed data.
    static std::optional<WeatherCache> decode(QByteArrayView bytes);

    bool operator==(const WeatherCache&) const = default;
};
