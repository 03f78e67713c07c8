/*
 * Implements the weather records and the rules around them: building and validating snapshots,
 * their JSON form, when to refresh, what status text to show, coordinate cells and the saved
 * display style. Raw values enter a snapshot through WeatherSnapshot::make, which filters entries,
 * and decoded JSON is checked against that same function. WeatherRefreshPolicy carries state
 * between calls: failed and succeeded update it, and delay reads it. Failures and styles are
 * looked up in constant tables indexed by enum value, whose order is checked at compile time.
 */
#include "WeatherData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Cached dates count seconds from 2001-01-01 00:00:00 UTC.
constexpr qint64 referenceMSecs = 978307200000;
// Far beyond any forecast, small enough that milliseconds stay exact in a double.
constexpr double latestDateSeconds = 1e11;

// Milliseconds survive as the fractional part, so an instant 250 ms after the reference is written
// as 0.25, and one before the reference is negative.
QJsonValue dateValue(const QDateTime& time) {
    return double(time.toMSecsSinceEpoch() - referenceMSecs) / 1000;
}

// Returns none both when the key is absent and when it holds another type; callers do not learn
// which.
std::optional<QString> stringField(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<double> numberField(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    // Numbers written as text, such as "12", are refused rather than converted.
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

// A whole number within int; 140.0 counts, 140.5 does not.
std::optional<int> integerField(const QJsonObject& object, QLatin1StringView key) {
    const std::optional<double> number = numberField(object, key);
    // numberField has already excluded NaN and infinities, so these comparisons are meaningful,
    // and they must pass before the cast to int.
    if (!number || std::trunc(*number) != *number || *number < std::numeric_limits<int>::min() ||
        *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*number);
}

std::optional<QDateTime> dateField(const QJsonObject& object, QLatin1StringView key) {
    const std::optional<double> seconds = numberField(object, key);
    if (!seconds || std::abs(*seconds) > latestDateSeconds)
        return std::nullopt;
    // The bound above keeps the product small enough for llround and the sum. Rounding, not
    // truncating, recovers the millisecond that dateValue wrote.
    return QDateTime::fromMSecsSinceEpoch(referenceMSecs + std::llround(*seconds * 1000), Qt::UTC);
}

// Stops at the first element that Record::fromJson refuses, so a list is never returned with gaps.
// Record needs a static fromJson returning an optional.
template <class Record> std::optional<QList<Record>> recordList(const QJsonValue& value) {
    if (!value.isArray())
        return std::nullopt;
    QList<Record> records;
    for (const QJsonValue& element : value.toArray()) {
        std::optional<Record> record = Record::fromJson(element);
        if (!record)
            return std::nullopt;
        records.append(*record);
    }
    return records;
}

template <class Record> QJsonArray jsonList(const QList<Record>& records) {
    QJsonArray array;
    for (const Record& record : records)
        array.append(record.toJson());
    return array;
}

} // namespace

QJsonObject WeatherCondition::toJson() const {
    return {{QLatin1String("name"), name}, {QLatin1String("symbol"), symbol}};
}

// A value that is not an object reads as an empty one, which makes the field reads harmless before
// the test below.
std::optional<WeatherCondition> WeatherCondition::fromJson(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const std::optional<QString> name = stringField(object, QLatin1StringView("name"));
    const std::optional<QString> symbol = stringField(object, QLatin1StringView("symbol"));
    if (!value.isObject() || !name || !symbol)
        return std::nullopt;
    return WeatherCondition{*name, *symbol};
}

// Only rain is corrected: 120 becomes 100 and -5 becomes 0. Time and temperature are taken as
// given, and WeatherSnapshot::make leaves out hours where they are unusable.
WeatherHour::WeatherHour(const QDateTime& time, double temperature,
                         const WeatherCondition& condition, int rain)
    : time(time)
    , temperature(temperature)
    , condition(condition)
    , rain(std::clamp(rain, 0, 100)) {}

QJsonObject WeatherHour::toJson() const {
    return {{QLatin1String("time"), dateValue(time)},
            {QLatin1String("temperature"), temperature},
            {QLatin1String("condition"), condition.toJson()},
            {QLatin1String("rain"), rain}};
}

std::optional<WeatherHour> WeatherHour::fromJson(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const std::optional<QDateTime> time = dateField(object, QLatin1StringView("time"));
    const std::optional<double> temperature = numberField(object, QLatin1StringView("temperature"));
    const std::optional<WeatherCondition> condition =
        WeatherCondition::fromJson(object.value(QLatin1StringView("condition")));
    const std::optional<int> rain = integerField(object, QLatin1StringView("rain"));
    if (!value.isObject() || !time || !temperature || !condition || !rain)
        return std::nullopt;
    // Assigning rain after construction bypasses the constructor's clamp, so decoding returns the
    // number that was stored.
    WeatherHour hour(*time, *temperature, *condition, 0);
    hour.rain = *rain;
    return hour;
}

WeatherDay::WeatherDay(const QDateTime& time, double low, double high,
                       const WeatherCondition& condition)
    : time(time)
    , low(low)
    , high(high)
    , condition(condition) {}

// Places this day's temperatures on a scale from the lowest low to the highest high of the given
// days, as a start and a width between 0 and 1. With days spanning 10 to 30, a day of 15 to 25
// gets start 0.25 and width 0.5.
WeatherDay::Range WeatherDay::range(const QList<WeatherDay>& days) const {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    for (const WeatherDay& day : days) {
        // A day with either end unusable is skipped whole, since one infinite value would stretch
        // the scale for the others.
        if (std::isfinite(day.low) && std::isfinite(day.high)) {
            lo = std::min(lo, day.low);
            hi = std::max(hi, day.high);
        }
    }
    const double span = hi - lo;
    // Covers an empty list, where hi stays below lo, and days that all share one temperature,
    // where the division below would be by zero. A span that overflows to infinity also gets the
    // default range.
    if (!(hi > lo) || !std::isfinite(span) || !std::isfinite(low) || !std::isfinite(high))
        return {};
    // This day need not be among the given days, so its low may lie outside the scale and is
    // clamped to it.
    const double start = std::clamp((low - lo) / span, 0.0, 1.0);
    // The width is cut to the room left after start. On a scale of 10 to 30, a day of 28 to 40
    // starts at 0.9 and gets 0.1 instead of 0.6. A high below the low gives 0.
    const double width = std::min(std::max((high - low) / span, 0.0), 1 - start);
    return {start, width};
}

QJsonObject WeatherDay::toJson() const {
    return {{QLatin1String("time"), dateValue(time)},
            {QLatin1String("low"), low},
            {QLatin1String("high"), high},
            {QLatin1String("condition"), condition.toJson()}};
}

// The order of low and high is not examined here; WeatherSnapshot::fromJson refuses a reversed
// pair through make.
std::optional<WeatherDay> WeatherDay::fromJson(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const std::optional<QDateTime> time = dateField(object, QLatin1StringView("time"));
    const std::optional<double> low = numberField(object, QLatin1StringView("low"));
    const std::optional<double> high = numberField(object, QLatin1StringView("high"));
    const std::optional<WeatherCondition> condition =
        WeatherCondition::fromJson(object.value(QLatin1StringView("condition")));
    if (!value.isObject() || !time || !low || !high || !condition)
        return std::nullopt;
    return WeatherDay(*time, *low, *high, *condition);
}

// Copies the usable hours and days in their given order and drops the others. The result is none
// only when the current values are unusable or a list has nothing left.
std::optional<WeatherSnapshot>
WeatherSnapshot::make(const QString& locality, const QDateTime& fetchedAt, double temperature,
                      double apparent, const WeatherCondition& condition,
                      const QList<WeatherHour>& hours, const QList<WeatherDay>& days) {
    WeatherSnapshot snapshot{locality, fetchedAt, temperature, apparent, condition, {}, {}};
    for (const WeatherHour& hour : hours) {
        if (std::isfinite(hour.temperature) && hour.time.isValid())
            snapshot.hours.append(hour);
    }
    for (const WeatherDay& day : days) {
        // The limit counts days already accepted, so an unusable day does not take a place and a
        // later good one can fill it. Hours have no such limit.
        if (snapshot.days.size() < maximumDays && std::isfinite(day.low) &&
            std::isfinite(day.high) && day.low <= day.high && day.time.isValid())
            snapshot.days.append(day);
    }
    // Checked after the filtering, so a list holding only unusable entries counts as empty.
    if (!std::isfinite(temperature) || !std::isfinite(apparent) || !fetchedAt.isValid() ||
        snapshot.hours.isEmpty() || snapshot.days.isEmpty())
        return std::nullopt;
    return snapshot;
}

// Takes the first rainy hour in list order without looking at the clock, so it may return an hour
// already past. rain(now) is the variant that respects the time.
std::optional<WeatherHour> WeatherSnapshot::nextRain() const {
    for (const WeatherHour& hour : hours) {
        if (hour.rain > 0)
            return hour;
    }
    return std::nullopt;
}

// Up to five hours that start at or after now, in list order. At 14:20 the 14:00 entry is left out
// and 15:00 comes first; near the end of the forecast fewer than five remain.
QList<WeatherHour> WeatherSnapshot::nextHours(const QDateTime& now) const {
    QList<WeatherHour> next;
    for (const WeatherHour& hour : hours) {
        if (next.size() < 5 && hour.time >= now)
            next.append(hour);
    }
    return next;
}

std::optional<WeatherHour> WeatherSnapshot::rain(const QDateTime& now) const {
    for (const WeatherHour& hour : hours) {
        if (hour.time >= now && hour.rain > 0)
            return hour;
    }
    return std::nullopt;
}

QJsonObject WeatherSnapshot::toJson() const {
    return {{QLatin1String("locality"), locality},
            {QLatin1String("fetchedAt"), dateValue(fetchedAt)},
            {QLatin1String("temperature"), temperature},
            {QLatin1String("apparent"), apparent},
            {QLatin1String("condition"), condition.toJson()},
            {QLatin1String("hours"), jsonList(hours)},
            {QLatin1String("days"), jsonList(days)}};
}

// Reads the fields first, then requires that make would accept them unchanged.
std::optional<WeatherSnapshot> WeatherSnapshot::fromJson(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const std::optional<QString> locality = stringField(object, QLatin1StringView("locality"));
    const std::optional<QDateTime> fetchedAt = dateField(object, QLatin1StringView("fetchedAt"));
    const std::optional<double> temperature = numberField(object, QLatin1StringView("temperature"));
    const std::optional<double> apparent = numberField(object, QLatin1StringView("apparent"));
    const std::optional<WeatherCondition> condition =
        WeatherCondition::fromJson(object.value(QLatin1StringView("condition")));
    const std::optional<QList<WeatherHour>> hours =
        recordList<WeatherHour>(object.value(QLatin1StringView("hours")));
    const std::optional<QList<WeatherDay>> days =
        recordList<WeatherDay>(object.value(QLatin1StringView("days")));
    if (!value.isObject() || !locality || !fetchedAt || !temperature || !apparent || !condition ||
        !hours || !days)
        return std::nullopt;
    const WeatherSnapshot decoded{*locality,  *fetchedAt, *temperature, *apparent,
                                  *condition, *hours,     *days};
    // The validating constructor keeps every entry of a snapshot it made itself.
    const std::optional<WeatherSnapshot> valid =
        make(*locality, *fetchedAt, *temperature, *apparent, *condition, *hours, *days);
    // A difference means make left something out, for example a day beyond maximumDays. Such data
    // is refused whole, not trimmed.
    if (!valid || *valid != decoded)
        return std::nullopt;
    return decoded;
}

QByteArray WeatherCache::encode() const {
    const QJsonObject object{{QLatin1String("snapshot"), snapshot.toJson()},
                             {QLatin1String("localityCell"), localityCell}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Checks run from cheap to costly: size, then syntax, then the records. Both the snapshot and the
// cell are required.
std::optional<WeatherCache> WeatherCache::decode(QByteArrayView bytes) {
    if (bytes.size() >= maximumSize)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    std::optional<WeatherSnapshot> snapshot =
        WeatherSnapshot::fromJson(object.value(QLatin1StringView("snapshot")));
    const std::optional<QString> cell = stringField(object, QLatin1StringView("localityCell"));
    if (!snapshot || !cell)
        return std::nullopt;
    return WeatherCache{std::move(*snapshot), *cell};
}

namespace {

// One row per failure: the case, its stable identifier and the text shown to the user. The
// pointers refer to string literals, so they stay valid for the whole run.
struct FailureEntry {
    WeatherFailure failure;
    const char* rawValue;
    const char* message;
};

// The location services are named in the Linux desktop's words.
constexpr std::array<FailureEntry, 3> failures{{
    {WeatherFailure::locationOff, "locationOff",
     "Location off — enable location services in your system settings"},
    {WeatherFailure::locationUndecided, "locationUndecided",
     "Allow location for Vantorel to see the weather"},
    {WeatherFailure::unavailable, "unavailable", "Weather unavailable"},
}};

// Indexes the table directly by the enum's number with no bounds check, which relies on the rows
// standing in enum order.
const FailureEntry& entry(WeatherFailure failure) {
    return failures[static_cast<std::size_t>(failure)];
}

struct StyleEntry {
    WeatherStyle style;
    const char* rawValue;
    const char* title;
};

// A new style needs its row at the position of its enum value, a larger array size and an entry in
// WeatherStyles::allCases.
constexpr std::array<StyleEntry, 3> styles{{
    {WeatherStyle::hoursAndDays, "hoursAndDays", "Hours + days"},
    {WeatherStyle::nowAndHours, "nowAndHours", "Now + hours"},
    {WeatherStyle::glance, "glance", "Glance"},
}};

const StyleEntry& entry(WeatherStyle style) {
    return styles[static_cast<std::size_t>(style)];
}

// Swapping two rows stops the build here, where otherwise entry would silently return another
// case's text.
static_assert(
    [] {
        for (std::size_t index = 0; index < failures.size(); ++index) {
            if (static_cast<std::size_t>(failures[index].failure) != index)
                return false;
        }
        for (std::size_t index = 0; index < styles.size(); ++index) {
            if (static_cast<std::size_t>(styles[index].style) != index)
                return false;
        }
        return true;
    }(),
    "entries are indexed by their case");

} // namespace

QString WeatherFailures::rawValue(WeatherFailure failure) {
    return QString::fromLatin1(entry(failure).rawValue);
}

// Compares exactly, including letter case, against the identifiers that rawValue produces. Unknown
// text gives none.
std::optional<WeatherFailure> WeatherFailures::fromRawValue(const QString& rawValue) {
    for (const FailureEntry& e : failures) {
        if (rawValue == QLatin1StringView(e.rawValue))
            return e.failure;
    }
    return std::nullopt;
}

// Decoded as UTF-8 because the location-off message contains a dash outside Latin-1; fromLatin1
// would garble it.
QString WeatherFailures::message(WeatherFailure failure) {
    return QString::fromUtf8(entry(failure).message);
}

// Tells only denial from everything else; locationUndecided is never produced here.
WeatherFailure WeatherFailures::mapped(bool locationDenied) {
    return locationDenied ? WeatherFailure::locationOff : WeatherFailure::unavailable;
}

// Seconds until the next refresh: 0 means now, and none means no refresh is wanted because the
// weather is not both visible and expanded. The result is the longer of two waits, one for the
// data's age and one for earlier failures.
std::optional<double> WeatherRefreshPolicy::delay(const QDateTime& now,
                                                  const std::optional<QDateTime>& fetchedAt,
                                                  bool visible, bool expanded, bool opening) const {
    if (!visible || !expanded)
        return std::nullopt;
    // Stays 0 without a valid fetch time, so missing data is due at once.
    double staleness = 0;
    if (fetchedAt && fetchedAt->isValid()) {
        const double age = double(fetchedAt->msecsTo(now)) / 1000;
        // On opening, data at least openingAge old is due immediately; otherwise the rest of the
        // interval is waited out. If refreshInterval were 1800, an age of 600 would leave 1200.
        // The clamp limits the wait to one interval when the fetch time lies in the future.
        if (!(opening && age >= openingAge))
            staleness = std::clamp(refreshInterval - age, 0.0, refreshInterval);
    }
    double backOff = 0;
    // A retry time already past gives 0, and one far ahead, as after the clock is set back, is
    // held to one interval.
    if (retryAfter && retryAfter->isValid())
        backOff = std::clamp(double(now.msecsTo(*retryAfter)) / 1000, 0.0, refreshInterval);
    // Taking the maximum means that opening the view cannot cut short the pause after a failure.
    return std::max(staleness, backOff);
}

void WeatherRefreshPolicy::failed(const QDateTime& at) {
    // At least 1 keeps the shift below from being negative, and the upper limit keeps it from
    // growing with every further failure.
    failures = std::clamp(failures + 1, 1, maximumFailures);
    // The wait doubles from one minute: 60, 120, 240 seconds for the first three failures, never
    // longer than refreshInterval.
    const double wait = std::min(60.0 * double(1 << (failures - 1)), refreshInterval);
    retryAfter = at.addMSecs(qint64(wait * 1000));
}

// Both fields are cleared together: a leftover count would make the next failure wait longer, and
// a leftover time would still hold back delay.
void WeatherRefreshPolicy::succeeded() {
    failures = 0;
    retryAfter.reset();
}

// None means there is nothing to announce. Without a failure, a missing cache still reads as
// unavailable. With a cache, a failed refresh is left to the note that age appends, while location
// problems are shown regardless.
std::optional<QString> WeatherStatus::banner(std::optional<WeatherFailure> failure, bool hasCache) {
    if (!failure)
        return hasCache ? std::nullopt
                        : std::optional(WeatherFailures::message(WeatherFailure::unavailable));
    if (*failure == WeatherFailure::unavailable && hasCache)
        return std::nullopt;
    return WeatherFailures::message(*failure);
}

QString WeatherStatus::age(const QDateTime& fetchedAt, const QDateTime& now,
                           std::optional<WeatherFailure> failure, const QLocale& locale) {
    // The number options are changed on a copy, so 1500 hours appear without a group separator
    // while the caller's locale stays untouched.
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    // Integer division truncates toward zero, so a fetch time in the future reads as just now.
    const qint64 minutes = fetchedAt.msecsTo(now) / 60000;
    // Hours are cut down, not rounded: 59 minutes stay minutes, and 119 minutes read as 1 hr.
    QString text;
    if (minutes <= 0)
        text = QStringLiteral("Updated just now");
    else if (minutes <= 59)
        text = QStringLiteral("Updated %1 min ago").arg(plain.toString(minutes));
    else
        text = QStringLiteral("Updated %1 hr ago").arg(plain.toString(minutes / 60));
    // An empty optional compares unequal, so only a failed refresh adds the note, not a location
    // failure.
    if (failure == WeatherFailure::unavailable)
        text += QStringLiteral(" · couldn't refresh");
    return text;
}

std::optional<WeatherCoordinate> WeatherCoordinate::make(double latitude, double longitude) {
    // NaN compares false with everything and would slip past the range tests, so finiteness is
    // tested explicitly. A latitude of 52.3676 passes and is rounded to 52.37.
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
    // A missing item reads as empty text, which fails to convert, so the flags catch it as well as
    // malformed numbers.
    if (!latitudeRead || !longitudeRead)
        return std::nullopt;
    // Going through make applies the range check and rounding to stored text too.
    return make(latitude, longitude);
}

namespace {

// As C's "%.2f" in the POSIX locale: a minus for every negative value, -0.0 included, which
// Qt's own formatting drops.
QString twoDecimals(double value) {
    const QString digits = QString::number(std::abs(value), 'f', 2);
    // signbit is used because -0.0 < 0 is false. NaN may carry a sign bit and is excluded so that
    // it gets no minus.
    return std::signbit(value) && !std::isnan(value) ? u'-' + digits : digits;
}

} // namespace

// The item names and the dot separator are what fromCell parses, so a coordinate from make can be
// written here and read back equal.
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

// The list is built on the first call and kept for the rest of the run, so the returned reference
// stays valid.
const QList<WeatherStyle>& WeatherStyles::allCases() {
    static const QList<WeatherStyle> all{WeatherStyle::hoursAndDays, WeatherStyle::nowAndHours,
                                         WeatherStyle::glance};
    return all;
}

QString WeatherStyles::rawValue(WeatherStyle style) {
    return QString::fromLatin1(entry(style).rawValue);
}

// Accepts only the identifiers that rawValue writes, not the titles shown to the user.
std::optional<WeatherStyle> WeatherStyles::fromRawValue(const QString& rawValue) {
    for (const StyleEntry& e : styles) {
        if (rawValue == QLatin1StringView(e.rawValue))
            return e.style;
    }
    return std::nullopt;
}

QString WeatherStyles::title(WeatherStyle style) {
    return QString::fromLatin1(entry(style).title);
}

// Nothing stored and an unrecognised value both fall back to hoursAndDays, so callers always
// receive a usable style.
WeatherStyle WeatherStyles::saved(const std::optional<QString>& stored) {
    if (!stored)
        return WeatherStyle::hoursAndDays;
    return fromRawValue(*stored).value_or(WeatherStyle::hoursAndDays);
}
