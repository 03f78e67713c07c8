/*
 * Builds request addresses for the forecast, place search and reverse geocoding services and turns
 * their JSON answers into typed values. It sends no requests itself: the caller fetches an address
 * and passes the bytes back to the matching parser. One unusable value discards a whole forecast,
 * whereas the place search drops just the bad entry and the reverse lookup falls back to a fixed
 * name. The small helpers below return an empty optional for bad input, and each parser decides
 * what that means for its answer.
 */
#include "OpenMeteo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Far beyond any forecast, small enough that milliseconds stay exact in a double.
constexpr double latestUnixSeconds = 1e11;
// No place on Earth is further from UTC than this.
constexpr double largestUtcOffset = 18 * 3600;

// Gives the top-level object; malformed JSON and a top-level array both count as no answer.
std::optional<QJsonObject> parseObject(QByteArrayView json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<double> number(const QJsonValue& value) {
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

// Whole numbers only: 3.0 gives 3, 3.5 gives none. The range is checked before the cast because
// converting a double outside the range of int is undefined.
std::optional<int> integer(const QJsonValue& value) {
    const std::optional<double> n = number(value);
    if (!n || std::trunc(*n) != *n || *n < std::numeric_limits<int>::min() ||
        *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*n);
}

// Accepts seconds as a number, not as date text. The bound is tested before the multiplication so
// that the rounded milliseconds fit in 64 bits; 1.5 seconds becomes 1500 ms, in UTC.
std::optional<QDateTime> unixTime(const QJsonValue& value) {
    const std::optional<double> seconds = number(value);
    if (!seconds || std::abs(*seconds) > latestUnixSeconds)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(std::llround(*seconds * 1000), Qt::UTC);
}

// For callers that already know day from night. A code that is whole but not in the table gives
// none as well, through `OpenMeteo::condition`.
std::optional<WeatherCondition> codeCondition(const QJsonValue& value, bool day) {
    const std::optional<int> code = integer(value);
    if (!code)
        return std::nullopt;
    return OpenMeteo::condition(*code, day);
}

// The service's day flag, 1 by day and 0 at night.
std::optional<bool> dayFlag(const QJsonValue& value) {
    // Going through `integer` means that JSON true is refused; the flag has to be the number 0 or
    // 1.
    const std::optional<int> flag = integer(value);
    if (!flag || (*flag != 0 && *flag != 1))
        return std::nullopt;
    return *flag == 1;
}

// The condition of a weather code with the icon for the day flag beside it.
std::optional<WeatherCondition> codeCondition(const QJsonValue& value, const QJsonValue& day) {
    const std::optional<bool> isDay = dayFlag(day);
    if (!isDay)
        return std::nullopt;
    return codeCondition(value, *isDay);
}

// The answer names units beside the values; where it names one for a temperature it must be °C,
// so a misdirected request cannot show Fahrenheit as Celsius.
bool celsius(const QJsonObject& root, QLatin1StringView unitsKey,
             std::initializer_list<QLatin1StringView> fields) {
    // Absent units are accepted and the values taken as Celsius, but units of another type than an
    // object fail the check.
    const QJsonValue units = root.value(unitsKey);
    if (units.isUndefined())
        return true;
    if (!units.isObject())
        return false;
    // A field without a unit passes; a unit of "°F", or one that is null, fails the whole answer.
    return std::all_of(fields.begin(), fields.end(), [&](QLatin1StringView field) {
        const QJsonValue unit = units.toObject().value(field);
        return unit.isUndefined() || unit == QJsonValue(QStringLiteral("°C"));
    });
}

// The named arrays of a block, all of one length; none when any is missing or not an array.
template <std::size_t count>
std::optional<std::array<QJsonArray, count>>
columns(const QJsonValue& block, const std::array<QLatin1StringView, count>& names) {
    // Equal lengths let callers index every array by the position in the first. Empty arrays
    // satisfy this too and lead to an empty list.
    if (!block.isObject())
        return std::nullopt;
    std::array<QJsonArray, count> arrays;
    for (std::size_t index = 0; index < count; ++index) {
        const QJsonValue column = block.toObject().value(names[index]);
        if (!column.isArray())
            return std::nullopt;
        arrays[index] = column.toArray();
        // At index 0 the array is compared with itself, so the first column sets the length for
        // the others.
        if (arrays[index].size() != arrays[0].size())
            return std::nullopt;
    }
    return arrays;
}

// All or nothing: a single null temperature among the hours makes the block, and with it the
// forecast, unusable. Skipping the hour instead would leave a gap in the sequence.
std::optional<QList<WeatherHour>> hours(const QJsonValue& block) {
    const auto arrays = columns<5>(
        block, {QLatin1StringView("time"), QLatin1StringView("temperature_2m"),
                QLatin1StringView("weather_code"), QLatin1StringView("precipitation_probability"),
                QLatin1StringView("is_day")});
    if (!arrays)
        return std::nullopt;
    // The bindings follow the order of the names passed to `columns`; reorder both together, or
    // values land in the wrong field without a compile error.
    const auto& [times, temperatures, codes, chances, dayFlags] = *arrays;
    QList<WeatherHour> result;
    for (qsizetype index = 0; index < times.size(); ++index) {
        const std::optional<QDateTime> time = unixTime(times[index]);
        const std::optional<double> temperature = number(temperatures[index]);
        const std::optional<WeatherCondition> condition =
            codeCondition(codes[index], dayFlags[index]);
        // Any finite number passes here. The clamp below bounds it before rounding, so 1e300
        // becomes 101 instead of overflowing the int, and 49.5 becomes 50.
        const std::optional<double> chance = number(chances[index]);
        if (!time || !temperature || !condition || !chance)
            return std::nullopt;
        // Percent already; halves go away from zero, the hour clamps into 0...100.
        const int rain = int(std::lround(std::clamp(*chance, -1.0, 101.0)));
        result.append(WeatherHour(*time, *temperature, *condition, rain));
    }
    return result;
}

// Works like `hours`, with one unusable day rejecting the block.
std::optional<QList<WeatherDay>> days(const QJsonValue& block) {
    const auto arrays = columns<4>(
        block, {QLatin1StringView("time"), QLatin1StringView("weather_code"),
                QLatin1StringView("temperature_2m_max"), QLatin1StringView("temperature_2m_min")});
    if (!arrays)
        return std::nullopt;
    const auto& [times, codes, highs, lows] = *arrays;
    QList<WeatherDay> result;
    for (qsizetype index = 0; index < times.size(); ++index) {
        const std::optional<QDateTime> time = unixTime(times[index]);
        // The daily block carries no day flag, so a day gets the daytime icon.
        const std::optional<WeatherCondition> condition = codeCondition(codes[index], true);
        const std::optional<double> high = number(highs[index]);
        const std::optional<double> low = number(lows[index]);
        if (!time || !condition || !high || !low)
            return std::nullopt;
        // The low goes in before the high, the reverse of the column order above. Both are
        // doubles, so the compiler would not notice a swap.
        result.append(WeatherDay(*time, *low, *high, *condition));
    }
    return result;
}

// One row of the code table. The texts are converted with `fromLatin1`, so they must stay within
// Latin-1.
struct CodeEntry {
    int code;
    const char* name;
    const char* daySymbol;
    const char* nightSymbol;
};

constexpr const char* clear = "weather-clear-symbolic";
constexpr const char* clearNight = "weather-clear-night-symbolic";
constexpr const char* fewClouds = "weather-few-clouds-symbolic";
constexpr const char* fewCloudsNight = "weather-few-clouds-night-symbolic";
// From here on there is no night variant, and the table names the same icon in both symbol
// columns.
constexpr const char* overcast = "weather-overcast-symbolic";
constexpr const char* fog = "weather-fog-symbolic";
constexpr const char* scattered = "weather-showers-scattered-symbolic";
constexpr const char* showers = "weather-showers-symbolic";
constexpr const char* snow = "weather-snow-symbolic";
constexpr const char* storm = "weather-storm-symbolic";

// The codes the forecast service uses, from the WMO code table.
constexpr std::array<CodeEntry, 28> codeTable{{
    {0, "Clear", clear, clearNight},
    {1, "Mainly clear", clear, clearNight},
    {2, "Partly cloudy", fewClouds, fewCloudsNight},
    {3, "Overcast", overcast, overcast},
    {45, "Fog", fog, fog},
    {48, "Rime fog", fog, fog},
    {51, "Light drizzle", scattered, scattered},
    {53, "Drizzle", scattered, scattered},
    {55, "Heavy drizzle", scattered, scattered},
    {56, "Light freezing drizzle", scattered, scattered},
    {57, "Heavy freezing drizzle", scattered, scattered},
    {61, "Light rain", showers, showers},
    {63, "Rain", showers, showers},
    {65, "Heavy rain", showers, showers},
    {66, "Light freezing rain", showers, showers},
    {67, "Heavy freezing rain", showers, showers},
    {71, "Light snow", snow, snow},
    {73, "Snow", snow, snow},
    {75, "Heavy snow", snow, snow},
    {77, "Snow grains", snow, snow},
    {80, "Light showers", scattered, scattered},
    {81, "Showers", showers, showers},
    {82, "Violent showers", showers, showers},
    {85, "Light snow showers", snow, snow},
    {86, "Heavy snow showers", snow, snow},
    {95, "Thunderstorm", storm, storm},
    {96, "Thunderstorm with hail", storm, storm},
    {99, "Thunderstorm with heavy hail", storm, storm},
}};

// The base address with `path` appended to its own path.
QUrl endpoint(const QUrl& base, QLatin1StringView path) {
    // Trailing slashes are cut because `path` brings its own leading one: a base path of "/api/"
    // with "/v1/search" gives "/api/v1/search", not "/api//v1/search". The base's query survives
    // the copy, but each caller replaces it with `setQuery`.
    QUrl url = base;
    QString basePath = base.path();
    while (basePath.endsWith(u'/'))
        basePath.chop(1);
    url.setPath(basePath + path);
    return url;
}

} // namespace

QUrl OpenMeteo::defaultService() {
    return QUrl(QStringLiteral("https://api.open-meteo.com"));
}

QUrl OpenMeteo::attributionPage() {
    return QUrl(QStringLiteral("https://open-meteo.com/"));
}

QUrl OpenMeteo::licencePage() {
    return QUrl(QStringLiteral("https://open-meteo.com/en/license"));
}

// The requested fields must cover what `forecast` reads: without `is_day`, for example, no
// condition can be formed and the answer is refused. `timeformat=unixtime` is needed because
// `unixTime` takes numbers only.
QUrl OpenMeteo::forecastUrl(const QUrl& service, const WeatherCoordinate& coordinate) {
    QUrl url = endpoint(service, QLatin1StringView("/v1/forecast"));
    // The literal starts with an ampersand, so the cell text has to supply the first parameters.
    url.setQuery(coordinate.cell() +
                 QStringLiteral("&current=temperature_2m,apparent_temperature,weather_code,is_day"
                                "&hourly=temperature_2m,weather_code,precipitation_probability,"
                                "is_day&forecast_hours=12"
                                "&daily=weather_code,temperature_2m_max,temperature_2m_min"
                                "&forecast_days=5&timezone=auto&timeformat=unixtime"));
    return url;
}

// Checks run from the outside in: object, offset, units, current values, then the hourly and daily
// blocks. The first failure ends in an empty result, so callers get a complete forecast or none.
std::optional<OpenMeteo::Forecast> OpenMeteo::forecast(QByteArrayView json, const QString& locality,
                                                       const QDateTime& fetchedAt) {
    const std::optional<QJsonObject> root = parseObject(json);
    if (!root)
        return std::nullopt;
    const std::optional<int> offset = integer(root->value(QLatin1StringView("utc_offset_seconds")));
    // The sign is dropped for the comparison, so offsets west of UTC count too: -18000 passes,
    // while 90000 exceeds the limit of 64800 and is refused.
    if (!offset || std::abs(*offset) > largestUtcOffset)
        return std::nullopt;
    if (!celsius(
            *root, QLatin1StringView("current_units"),
            {QLatin1StringView("temperature_2m"), QLatin1StringView("apparent_temperature")}) ||
        !celsius(*root, QLatin1StringView("hourly_units"), {QLatin1StringView("temperature_2m")}) ||
        !celsius(
            *root, QLatin1StringView("daily_units"),
            {QLatin1StringView("temperature_2m_max"), QLatin1StringView("temperature_2m_min")}))
        return std::nullopt;

    const QJsonValue current = root->value(QLatin1StringView("current"));
    // A value that is not an object converts to an empty one, so the lookups below find nothing
    // and the combined check rejects it.
    const QJsonObject now = current.toObject();
    const std::optional<double> temperature =
        number(now.value(QLatin1StringView("temperature_2m")));
    const std::optional<double> apparent =
        number(now.value(QLatin1StringView("apparent_temperature")));
    if (!current.isObject() || !temperature || !apparent)
        return std::nullopt;
    const std::optional<WeatherCondition> condition = codeCondition(
        now.value(QLatin1StringView("weather_code")), now.value(QLatin1StringView("is_day")));
    const std::optional<QList<WeatherHour>> hourly =
        hours(root->value(QLatin1StringView("hourly")));
    const std::optional<QList<WeatherDay>> daily = days(root->value(QLatin1StringView("daily")));
    if (!condition || !hourly || !daily)
        return std::nullopt;

    // `make` has the last word and can still refuse values that parsed correctly.
    std::optional<WeatherSnapshot> snapshot = WeatherSnapshot::make(
        locality, fetchedAt, *temperature, *apparent, *condition, *hourly, *daily);
    if (!snapshot)
        return std::nullopt;
    // The offset travels with the snapshot because the hour and day times are in UTC; `localDate`
    // needs it to find the calendar day at the place.
    return Forecast{std::move(*snapshot), *offset};
}

// A code outside the table, such as 4, gives none. Since `hours` and `days` depend on this, one
// unknown code in their blocks rejects the forecast, so a newly used code needs a row in the
// table.
std::optional<WeatherCondition> OpenMeteo::condition(int weatherCode, bool day) {
    for (const CodeEntry& entry : codeTable) {
        if (entry.code == weatherCode)
            return WeatherCondition{QString::fromLatin1(entry.name),
                                    QString::fromLatin1(day ? entry.daySymbol : entry.nightSymbol)};
    }
    return std::nullopt;
}

// The date is that of the place, not of the computer: 23:30 UTC with an offset of 7200 is 01:30
// there, on the following day.
QDate OpenMeteo::localDate(const QDateTime& time, int utcOffsetSeconds) {
    return time.toOffsetFromUtc(utcOffsetSeconds).date();
}

// Gives the service's own explanation, only when `error` is the JSON value true; 1 or the text
// "true" do not count. An empty reason is returned as it is.
std::optional<QString> OpenMeteo::errorReason(QByteArrayView json) {
    const std::optional<QJsonObject> root = parseObject(json);
    if (!root || root->value(QLatin1StringView("error")) != QJsonValue(true))
        return std::nullopt;
    const QJsonValue reason = root->value(QLatin1StringView("reason"));
    if (!reason.isString())
        return std::nullopt;
    return reason.toString();
}

QUrl OpenMeteo::defaultPlaceSearch() {
    return QUrl(QStringLiteral("https://geocoding-api.open-meteo.com"));
}

// The text goes in through `QUrlQuery` so that an ampersand typed by the user stays part of the
// name instead of starting another parameter.
QUrl OpenMeteo::placeSearchUrl(const QUrl& base, const QString& text, const QString& language) {
    QUrl url = endpoint(base, QLatin1StringView("/v1/search"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("name"), text.trimmed());
    query.addQueryItem(QStringLiteral("count"), QStringLiteral("8"));
    query.addQueryItem(QStringLiteral("language"), language);
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("json"));
    url.setQuery(query);
    return url;
}

// An empty list means that the search found nothing; an empty optional means that the answer was
// unusable.
std::optional<QList<OpenMeteo::PlaceMatch>> OpenMeteo::places(QByteArrayView json) {
    const std::optional<QJsonObject> root = parseObject(json);
    if (!root)
        return std::nullopt;
    const QJsonValue results = root->value(QLatin1StringView("results"));
    // A missing `results` key counts as no matches, while one of the wrong type is an error.
    if (results.isUndefined())
        return QList<PlaceMatch>();
    if (!results.isArray())
        return std::nullopt;
    QList<PlaceMatch> matches;
    for (const QJsonValue& entry : results.toArray()) {
        // An entry that is not an object becomes an empty one and is skipped below for its missing
        // name.
        const QJsonObject place = entry.toObject();
        const QString name = place.value(QLatin1StringView("name")).toString().trimmed();
        const std::optional<double> latitude = number(place.value(QLatin1StringView("latitude")));
        const std::optional<double> longitude = number(place.value(QLatin1StringView("longitude")));
        // `make` serves only as a check of the pair here; the match keeps the latitude and
        // longitude as received.
        if (name.isEmpty() || !latitude || !longitude ||
            !WeatherCoordinate::make(*latitude, *longitude))
            continue;
        // The region and country are optional and become empty strings when missing.
        matches.append({name, place.value(QLatin1StringView("admin1")).toString().trimmed(),
                        place.value(QLatin1StringView("country")).toString().trimmed(), *latitude,
                        *longitude});
    }
    return matches;
}

QUrl Nominatim::defaultGeocoder() {
    return QUrl(QStringLiteral("https://nominatim.openstreetmap.org"));
}

// Asks for the place around a coordinate, to be read by `placeName`. The coordinate supplies its
// own texts, so their precision is decided there.
QUrl Nominatim::reverseUrl(const QUrl& geocoder, const WeatherCoordinate& coordinate,
                           const QString& language) {
    QUrl url = endpoint(geocoder, QLatin1StringView("/reverse"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("lat"), coordinate.latitudeText());
    query.addQueryItem(QStringLiteral("lon"), coordinate.longitudeText());
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("jsonv2"));
    query.addQueryItem(QStringLiteral("zoom"), QStringLiteral("10"));
    query.addQueryItem(QStringLiteral("accept-language"), language);
    url.setQuery(query);
    return url;
}

QString Nominatim::fallbackName() {
    return QStringLiteral("Nearby");
}

// Gives a name for whatever comes in: bad JSON, a missing address and blank names all end in the
// fallback.
QString Nominatim::placeName(QByteArrayView json) {
    const std::optional<QJsonObject> root = parseObject(json);
    if (!root)
        return fallbackName();
    const QJsonObject address = root->value(QLatin1StringView("address")).toObject();
    // Town-like names first, the state (the administrative area) last.
    for (const char* key : {"city", "town", "village", "municipality", "state"}) {
        // Trimming first makes a blank city count as missing, so the town or a later key gets its
        // turn.
        const QString name = address.value(QLatin1StringView(key)).toString().trimmed();
        if (!name.isEmpty())
            return name;
    }
    return fallbackName();
}

// Accepts a configured service address only as a complete http or https one. A path is allowed,
// since `endpoint` appends to it; a query would be overwritten by the request's own, and a
// fragment would be carried into each request.
QUrl ServiceAddress::stored(const QJsonValue& value, const QUrl& fallback) {
    // A value that is not text reads as an empty string here and fails the checks below. Strict
    // mode refuses malformed addresses instead of repairing them.
    const QUrl url(value.toString(), QUrl::StrictMode);
    const bool usable = value.isString() && url.isValid() && !url.host().isEmpty() &&
                        (url.scheme() == u"http" || url.scheme() == u"https") && !url.hasQuery() &&
                        !url.hasFragment();
    return usable ? url : fallback;
}
