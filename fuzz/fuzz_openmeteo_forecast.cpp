/*
 * Runs the error and forecast parsers on the same bytes, with a fixed place and fetch time so an
 * input always replays alike.
 */
#include "FuzzCheck.h"
#include "OpenMeteo.h"

#include <cmath>

// A forecast read from an answer holds only finite temperatures and survives the cache's stored
// form unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView json = fuzzInput(data, size);
    // The result is ignored; this call only has to return without crashing.
    OpenMeteo::errorReason(json);
    const QDateTime fetchedAt = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    const std::optional<OpenMeteo::Forecast> forecast =
        OpenMeteo::forecast(json, QStringLiteral("Utrecht"), fetchedAt);
    if (!forecast)
        return 0;
    const WeatherSnapshot& snapshot = forecast->snapshot;
    FUZZ_REQUIRE(std::isfinite(snapshot.temperature) && std::isfinite(snapshot.apparent));
    FUZZ_REQUIRE(!snapshot.hours.isEmpty() && !snapshot.days.isEmpty());
    for (const WeatherDay& day : snapshot.days) {
        FUZZ_REQUIRE(std::isfinite(day.low) && std::isfinite(day.high) && day.low <= day.high);
        OpenMeteo::localDate(day.time, forecast->utcOffsetSeconds);
    }
    // JSON cannot hold NaN or infinity, so the round trip relies on the finite values checked
    // above.
    FUZZ_REQUIRE(WeatherSnapshot::fromJson(snapshot.toJson()) == snapshot);
    return 0;
}
