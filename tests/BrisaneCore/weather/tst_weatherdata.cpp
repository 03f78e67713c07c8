/*
 * Exercises the weather value types, their JSON cache, the refresh timing and the texts shown to
 * the user, with no network and no real clock. Most checks are tables: a slot ending in `_data`
 * adds typed columns and rows, and the slot of the same name then runs once per row and fetches
 * the columns by name. Times are built as offsets from one fixed UTC instant, and lists of hours
 * or days are turned back into offsets so that a row can name what should survive. The cache tests
 * start from one fixture file and change a single value, so a refusal can be traced to that value.
 */
#include "WeatherData.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <limits>

// QTest stores table cells by metatype, so a custom column type has to be known before `addColumn`
// and `QFETCH` use it. The macro has to stay at global scope, outside the anonymous namespace
// below.
Q_DECLARE_METATYPE(QList<WeatherHour>)
Q_DECLARE_METATYPE(QList<WeatherDay>)
Q_DECLARE_METATYPE(WeatherDay)
Q_DECLARE_METATYPE(WeatherFailure)
Q_DECLARE_METATYPE(std::optional<WeatherFailure>)
Q_DECLARE_METATYPE(std::optional<QDateTime>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(WeatherStyle)

namespace {

// NaN does not compare equal even to itself, so rows that feed it in expect a refusal, a dropped
// entry or a finite fallback, not the same value back.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double endless = std::numeric_limits<double>::infinity();
// Locales are named explicitly so that the expected texts do not depend on the machine running the
// tests.
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);

// 2024-01-02 10:00:00 UTC: every test time is an offset from here.
const QDateTime base = QDateTime::fromSecsSinceEpoch(1704189600, Qt::UTC);
const WeatherCondition cloudy{QStringLiteral("Overcast"), QStringLiteral("weather-overcast")};
const WeatherCondition rainy{QStringLiteral("Rain"), QStringLiteral("weather-showers")};
// Cells must have exactly the type of their column. A bare enum value would not fit a
// `std::optional<WeatherFailure>` column, hence these typed constants.
const std::optional<WeatherFailure> noFailure;
const std::optional<WeatherFailure> offFailure = WeatherFailure::locationOff;
const std::optional<WeatherFailure> undecidedFailure = WeatherFailure::locationUndecided;
const std::optional<WeatherFailure> unavailableFailure = WeatherFailure::unavailable;

// Takes fractions and negative counts: 0.5 is 30000 ms after `base`, -1 is one minute before it.
// The cast drops any part below a millisecond.
QDateTime minutes(double count) {
    return base.addMSecs(qint64(count * 60000));
}

// The condition follows the raw chance, while the chance itself goes to the constructor unchanged.
// A rain of -20 therefore gets the cloudy condition and still tests the clamp.
WeatherHour hour(int offset, double temperature = 10, int rain = 0) {
    return WeatherHour(base.addSecs(offset * 3600), temperature, rain > 0 ? rainy : cloudy, rain);
}

// Nothing is checked here, so tables can build inverted days (low 12, high 10) and days with NaN
// or infinite temperatures.
WeatherDay day(int offset, double low, double high) {
    return WeatherDay(base.addDays(offset), low, high, cloudy);
}

// Each entry as its offset from `base` in hours or days, so a table can name what was kept.
QList<int> hourOffsets(const QList<WeatherHour>& hours) {
    // Works on whole hours: an entry 3600 s before `base` gives -1. List order is kept, so a
    // comparison also covers ordering.
    QList<int> offsets;
    for (const WeatherHour& h : hours)
        offsets.append(int(base.secsTo(h.time) / 3600));
    return offsets;
}

// `daysTo` counts calendar dates, not spans of 24 hours. That gives back the offset passed to
// `day`, which keeps the time of day of `base`.
QList<int> dayOffsets(const QList<WeatherDay>& days) {
    QList<int> offsets;
    for (const WeatherDay& d : days)
        offsets.append(int(base.daysTo(d.time)));
    return offsets;
}

// One valid day is supplied by default because `make` refuses an empty day list, and tests about
// hours should not have to care.
WeatherSnapshot snapshot(const QList<WeatherHour>& hours,
                         const QList<WeatherDay>& days = {day(0, 2, 8)}) {
    const std::optional<WeatherSnapshot> made =
        WeatherSnapshot::make(QStringLiteral("Amsterdam"), base, 6.3, 2.9, cloudy, hours, days);
    // `QVERIFY` returns from the function without a value, so it cannot be used in a helper that
    // returns one. Aborting also stops a broken helper from looking like a failed expectation.
    if (!made)
        qFatal("test snapshot refused");
    return *made;
}

// The path is joined by the preprocessor, so `VANTOREL_FIXTURES` must be defined by the build as a
// quoted string literal.
QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(VANTOREL_FIXTURES "/weather/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The cache fixture with one value replaced or removed, addressed by a path of object keys and
// array indices ("snapshot/hours/1/rain").
QByteArray editedCache(const QString& path, const std::optional<QJsonValue>& value) {
    // The lambda calls itself through this `std::function`, which is why it has a named type and
    // is captured by reference. `keys` is passed by value, so each level removes its own first key
    // without disturbing the caller's list.
    const std::function<QJsonValue(const QJsonValue&, QStringList)> edit =
        [&](const QJsonValue& node, QStringList keys) -> QJsonValue {
        const QString key = keys.takeFirst();
        // JSON containers are edited as copies, so a changed child must be stored back into its
        // parent on the way up. For "snapshot/hours/1/rain" the new chance goes into the hour
        // object, that object into slot 1 of the array, the array into `snapshot` and that into
        // the root.
        if (node.isArray()) {
            QJsonArray array = node.toArray();
            // The index is used as it is, so a path must name an entry the fixture really has.
            const int index = key.toInt();
            if (keys.isEmpty()) {
                if (value)
                    array[index] = *value;
                else
                    array.removeAt(index);
            } else {
                array[index] = edit(array[index], keys);
            }
            return array;
        }
        QJsonObject object = node.toObject();
        // `insert` replaces an existing key or adds a new one, which lets the same helper plant an
        // unknown key such as "snapshot/wind".
        if (keys.isEmpty()) {
            if (value)
                object.insert(key, *value);
            else
                object.remove(key);
        } else {
            // An absent key reads as undefined and turns into an empty object, so a misspelt path
            // would add a new branch instead of failing. Paths have to match the fixture's keys.
            object.insert(key, edit(object.value(key), keys));
        }
        return object;
    };
    const QJsonValue root =
        QJsonDocument::fromJson(fixture(QStringLiteral("weather-cache.json"))).object();
    // `toJson` writes the indented form, so every edited cache also differs from the fixture in
    // layout. The "reformatted" control row shows that this alone does not cause a refusal.
    return QJsonDocument(edit(root, path.split(u'/')).toObject()).toJson();
}

// In-memory settings store offering the `value` and `setValue` calls that `WeatherStyles::load`
// and `save` are tested with. Nothing is written to disk, so tests cannot influence each other
// through it.
struct Defaults {
    QJsonObject values;
    // A key that was not stored comes back as undefined, which is distinct from a stored null.
    // `savedStyle` covers both.
    QJsonValue value(const QString& key) const { return values.value(key); }
    void setValue(const QString& key, const QJsonValue& value) { values.insert(key, value); }
};

} // namespace

class TestWeatherData : public QObject {
    Q_OBJECT
private slots:
    // The constructor forces the chance into 0 to 100, so 140 is stored as 100 and -5 as 0. 100
    // and 101 sit on either side of the upper limit.
    void hourClampsRain_data() {
        QTest::addColumn<int>("rain");
        QTest::addColumn<int>("stored");
        QTest::newRow("140") << 140 << 100;
        QTest::newRow("101") << 101 << 100;
        QTest::newRow("100") << 100 << 100;
        QTest::newRow("35") << 35 << 35;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("-5") << -5 << 0;
        QTest::newRow("smallest int") << std::numeric_limits<int>::min() << 0;
    }
    void hourClampsRain() {
        QFETCH(int, rain);
        QFETCH(int, stored);
        QCOMPARE(WeatherHour(base, 10, cloudy, rain).rain, stored);
    }

    // Two kinds of bad input are told apart. A bad hour or day is dropped and the rest kept, while
    // a bad temperature, apparent temperature or fetch time refuses the whole snapshot, as does a
    // list with nothing left in it.
    void validation_data() {
        QTest::addColumn<QList<WeatherHour>>("hours");
        QTest::addColumn<QList<WeatherDay>>("days");
        QTest::addColumn<double>("temperature");
        QTest::addColumn<double>("apparent");
        QTest::addColumn<QDateTime>("fetchedAt");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QList<int>>("keptHours");
        QTest::addColumn<QList<int>>("keptDays");

        const QList<WeatherHour> twoHours{hour(0), hour(1)};
        const QList<WeatherDay> oneDay{day(0, 2, 8)};
        QList<WeatherHour> manyHours;
        QList<int> manyOffsets;
        // Thirty hours, with all thirty offsets expected back: the limit of five applies to the
        // stored days, not to the stored hours.
        for (int offset = 0; offset < 30; ++offset) {
            manyHours.append(hour(offset));
            manyOffsets.append(offset);
        }
        QList<WeatherDay> sevenDays;
        for (int offset = 0; offset < 7; ++offset)
            sevenDays.append(day(offset, 1, 9));

        // Cells are streamed in the order the columns were added: hours, days, temperature,
        // apparent, fetch time, valid, kept hours, kept days. A new column means extending every
        // row at the matching place.
        QTest::newRow("plain") << twoHours << oneDay << 6.3 << 2.9 << base << true
                               << QList<int>{0, 1} << QList<int>{0};
        QTest::newRow("seven days keep the first five")
            << twoHours << sevenDays << 6.3 << 2.9 << base << true << QList<int>{0, 1}
            << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("hours are not capped")
            << manyHours << oneDay << 6.3 << 2.9 << base << true << manyOffsets << QList<int>{0};
        // Day 0 has a low of 12 above its high of 10 and goes, day 1 stays. The next row shows
        // that equal values, 5 and 5, still count as a proper day.
        QTest::newRow("low above high dropped")
            << twoHours << QList<WeatherDay>{day(0, 12, 10), day(1, 3, 4)} << 6.3 << 2.9 << base
            << true << QList<int>{0, 1} << QList<int>{1};
        QTest::newRow("low equal to high kept")
            << twoHours << QList<WeatherDay>{day(0, 5, 5)} << 6.3 << 2.9 << base << true
            << QList<int>{0, 1} << QList<int>{0};
        // Filtering has to come before the cut to five. Days 0 (inverted), 2 (NaN) and 4
        // (infinite) go, leaving 1, 3, 5, 6, 7 and 8, of which the first five are kept. Cutting
        // first would leave just 1 and 3.
        QTest::newRow("dropped days do not count towards five")
            << twoHours
            << QList<WeatherDay>{day(0, 12, 10), day(1, 1, 2),       day(2, notANumber, 2),
                                 day(3, 1, 2),   day(4, 1, endless), day(5, 1, 2),
                                 day(6, 1, 2),   day(7, 1, 2),       day(8, 1, 2)}
            << 6.3 << 2.9 << base << true << QList<int>{0, 1} << QList<int>{1, 3, 5, 6, 7};
        QTest::newRow("NaN hour dropped")
            << QList<WeatherHour>{hour(0), hour(1, notANumber), hour(2)} << oneDay << 6.3 << 2.9
            << base << true << QList<int>{0, 2} << QList<int>{0};
        QTest::newRow("infinite hour dropped")
            << QList<WeatherHour>{hour(0, -endless), hour(1)} << oneDay << 6.3 << 2.9 << base
            << true << QList<int>{1} << QList<int>{0};
        QTest::newRow("hour without a time dropped")
            << QList<WeatherHour>{WeatherHour(QDateTime(), 10, cloudy, 0), hour(1)} << oneDay << 6.3
            << 2.9 << base << true << QList<int>{1} << QList<int>{0};
        // Dropping both entries empties the list, so the snapshot is refused just as if no hours
        // had been given. Refused rows carry empty kept lists, which the test does not read.
        QTest::newRow("only NaN hours")
            << QList<WeatherHour>{hour(0, notANumber), hour(1, notANumber)} << oneDay << 6.3 << 2.9
            << base << false << QList<int>{} << QList<int>{};
        QTest::newRow("no hours") << QList<WeatherHour>{} << oneDay << 6.3 << 2.9 << base << false
                                  << QList<int>{} << QList<int>{};
        QTest::newRow("no days") << twoHours << QList<WeatherDay>{} << 6.3 << 2.9 << base << false
                                 << QList<int>{} << QList<int>{};
        QTest::newRow("only inverted days") << twoHours << QList<WeatherDay>{day(0, 12, 10)} << 6.3
                                            << 2.9 << base << false << QList<int>{} << QList<int>{};
        QTest::newRow("infinite apparent") << twoHours << oneDay << 6.3 << endless << base << false
                                           << QList<int>{} << QList<int>{};
        QTest::newRow("NaN temperature") << twoHours << oneDay << notANumber << 2.9 << base << false
                                         << QList<int>{} << QList<int>{};
        QTest::newRow("no fetch time") << twoHours << oneDay << 6.3 << 2.9 << QDateTime() << false
                                       << QList<int>{} << QList<int>{};
    }
    void validation() {
        QFETCH(QList<WeatherHour>, hours);
        QFETCH(QList<WeatherDay>, days);
        QFETCH(double, temperature);
        QFETCH(double, apparent);
        QFETCH(QDateTime, fetchedAt);
        QFETCH(bool, valid);
        QFETCH(QList<int>, keptHours);
        QFETCH(QList<int>, keptDays);
        // The snapshot's condition is `rainy` while the table's hours and days are cloudy, so a
        // condition taken from the wrong place would show up in the last comparison.
        const std::optional<WeatherSnapshot> made = WeatherSnapshot::make(
            QStringLiteral("Utrecht"), fetchedAt, temperature, apparent, rainy, hours, days);
        // Comparing presence first makes a wrong refusal or acceptance fail here. After that an
        // empty result can only be an expected one, and the early return avoids reading through
        // it.
        QCOMPARE(made.has_value(), valid);
        if (!made)
            return;
        QCOMPARE(hourOffsets(made->hours), keptHours);
        QCOMPARE(dayOffsets(made->days), keptDays);
        QCOMPARE(made->locality, QStringLiteral("Utrecht"));
        QCOMPARE(made->fetchedAt, fetchedAt);
        QCOMPARE(made->temperature, temperature);
        QCOMPARE(made->apparent, apparent);
        QCOMPARE(made->condition, rainy);
    }

    // `nextHours` keeps entries at or after `now` and returns at most the first five, in stored
    // order.
    void nextHours_data() {
        QTest::addColumn<QList<WeatherHour>>("hours");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QList<int>>("expected");
        QList<WeatherHour> twelve;
        for (int offset = 0; offset < 12; ++offset)
            twelve.append(hour(offset));
        QTest::newRow("exactly five match")
            << twelve << base.addSecs(7 * 3600) << QList<int>{7, 8, 9, 10, 11};
        // Six hours, 6 to 11, are left at this time, so hour 11 is the one cut off.
        QTest::newRow("six match, first five")
            << twelve << base.addSecs(6 * 3600) << QList<int>{6, 7, 8, 9, 10};
        QTest::newRow("an hour exactly at now is included")
            << twelve << base << QList<int>{0, 1, 2, 3, 4};
        // One second past `base` is enough to exclude hour 0. With the row above it, this fixes
        // the comparison as "at or after".
        QTest::newRow("an hour just before now is left out")
            << twelve << base.addSecs(1) << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("all hours past") << twelve << base.addSecs(12 * 3600) << QList<int>{};
        // Hour -1 is past and drops out, and 3 stays ahead of 1. Neither `make` nor `nextHours`
        // may sort the list.
        QTest::newRow("order as received, not by time")
            << QList<WeatherHour>{hour(3), hour(-1), hour(1)} << base << QList<int>{3, 1};
    }
    void nextHours() {
        QFETCH(QList<WeatherHour>, hours);
        QFETCH(QDateTime, now);
        QFETCH(QList<int>, expected);
        QCOMPARE(hourOffsets(snapshot(hours).nextHours(now)), expected);
    }

    // Sets two lookups side by side: `rain(now)` finds the first rainy hour at or after `now`,
    // while `nextRain()` takes no time and finds the first rainy hour in the list, even if it is
    // already past.
    void rainStart_data() {
        QTest::addColumn<QList<WeatherHour>>("hours");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("rainAt");   // offset in hours, -1 for none
        QTest::addColumn<int>("nextRain"); // offset in hours, -1 for none
        // The chances are 0, 20, 0 and 1, so hours 1 and 3 are rainy and a chance of 1 is already
        // enough. At two hours past `base`, `rain` gives 3 while `nextRain` still gives 1.
        const QList<WeatherHour> twoShowers{hour(0), hour(1, 10, 20), hour(2), hour(3, 10, 1)};
        QTest::newRow("earlier rainy hour before now is skipped")
            << twoShowers << base.addSecs(2 * 3600) << 3 << 1;
        QTest::newRow("rainy hour exactly at now") << twoShowers << base.addSecs(3600) << 1 << 1;
        QTest::newRow("rain only in the past") << twoShowers << base.addSecs(4 * 3600) << -1 << 1;
        QTest::newRow("dry") << QList<WeatherHour>{hour(0), hour(1)} << base << -1 << -1;
        // The constructor turns -20 into 0, so hour 0 is dry and both lookups settle on hour 1.
        QTest::newRow("clamped negative chance is dry")
            << QList<WeatherHour>{hour(0, 10, -20), hour(1, 10, 60)} << base << 1 << 1;
    }
    void rainStart() {
        QFETCH(QList<WeatherHour>, hours);
        QFETCH(QDateTime, now);
        QFETCH(int, rainAt);
        QFETCH(int, nextRain);
        const WeatherSnapshot s = snapshot(hours);
        const std::optional<WeatherHour> at = s.rain(now);
        // A single hour is wrapped in a list to reuse the offset helper. -1 can stand for "none"
        // because no row places an hour before `base`.
        QCOMPARE(at ? hourOffsets({*at}).first() : -1, rainAt);
        const std::optional<WeatherHour> next = s.nextRain();
        QCOMPARE(next ? hourOffsets({*next}).first() : -1, nextRain);
    }

    // A cached hour is not clamped, and a chance above 0 still means rain.
    void rainFromCacheIsNotClamped() {
        WeatherSnapshot s = snapshot({hour(0), hour(1)});
        // Assigning the field bypasses the constructor, which would have stored 100. This imitates
        // an hour as decoding delivers it.
        s.hours[1].rain = 140;
        QCOMPARE(s.nextRain()->rain, 140);
    }

    // `range` places a day on an axis from the lowest low to the highest high of the list, as
    // fractions of that axis. On 0 to 30 the day 10 to 20 starts at 10/30 and is 10/30 wide.
    void range_data() {
        QTest::addColumn<QList<WeatherDay>>("days");
        QTest::addColumn<WeatherDay>("day");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("width");
        const WeatherDay mild = day(0, 10, 20);
        const WeatherDay wide = day(1, 0, 30);
        QTest::newRow("a third in") << QList<WeatherDay>{mild, wide} << mild << 1.0 / 3 << 1.0 / 3;
        QTest::newRow("widest day spans the axis")
            << QList<WeatherDay>{mild, wide} << wide << 0.0 << 1.0;
        // The axis has no length here, and dividing by it would give 0/0. The fallback is the
        // whole axis, start 0 and width 1, which the empty list gets as well.
        QTest::newRow("all days share one temperature")
            << QList<WeatherDay>{day(0, 5, 5), day(1, 5, 5)} << day(0, 5, 5) << 0.0 << 1.0;
        QTest::newRow("empty list") << QList<WeatherDay>{} << mild << 0.0 << 1.0;
        // The axis is 10 to 20. A day of 0 to 15 would start at -1 and be 1.5 wide, and the two
        // are limited to 0 and 1.
        QTest::newRow("day below the axis starts at 0, width stops at 1")
            << QList<WeatherDay>{mild} << day(2, 0, 15) << 0.0 << 1.0;
        // From 25 to 40 would be 15/30 wide, but only 5/30 is left after a start of 25/30. The
        // width is limited so that start plus width stays within 1.
        QTest::newRow("width stops at the axis end")
            << QList<WeatherDay>{wide} << day(2, 25, 40) << 25.0 / 30 << 5.0 / 30;
        QTest::newRow("day above the axis has no width")
            << QList<WeatherDay>{wide} << day(2, 35, 40) << 1.0 << 0.0;
        // The start still follows the low, 20/30, while the negative width of -10/30 becomes 0.
        QTest::newRow("inverted day has no width")
            << QList<WeatherDay>{wide} << day(2, 20, 10) << 2.0 / 3 << 0.0;
        // The high of 50 is finite but must not count, because the low of the same day is NaN. If
        // it did, the axis would end at 50 and the mild day would start at 10/50 instead of 10/30.
        QTest::newRow("day with NaN does not stretch the axis")
            << QList<WeatherDay>{mild, wide, day(2, notANumber, 50)} << mild << 1.0 / 3 << 1.0 / 3;
        QTest::newRow("infinite day does not stretch the axis")
            << QList<WeatherDay>{mild, wide, day(2, -endless, endless)} << mild << 1.0 / 3
            << 1.0 / 3;
        QTest::newRow("a NaN day itself gets the whole axis")
            << QList<WeatherDay>{mild, wide} << day(2, notANumber, 20) << 0.0 << 1.0;
        // The axis runs from -30 to 0, so -20 lies 10/30 in. Only distances from the axis start
        // matter, not the sign of the temperatures.
        QTest::newRow("negative temperatures")
            << QList<WeatherDay>{day(0, -20, -10), day(1, -30, 0)} << day(0, -20, -10) << 1.0 / 3
            << 1.0 / 3;
    }
    void range() {
        QFETCH(QList<WeatherDay>, days);
        QFETCH(WeatherDay, day);
        QFETCH(double, start);
        QFETCH(double, width);
        const WeatherDay::Range r = day.range(days);
        // Checked separately so that a division by zero is reported as such and not as an ordinary
        // mismatch.
        QVERIFY2(std::isfinite(r.start) && std::isfinite(r.width), "finite fractions");
        // An absolute tolerance is used because several rows expect exactly 0, where the relative
        // comparison of `QCOMPARE` for doubles is of little use.
        QVERIFY2(qAbs(r.start - start) < 1e-12, qPrintable(QString::number(r.start)));
        QVERIFY2(qAbs(r.width - width) < 1e-12, qPrintable(QString::number(r.width)));
    }

    // Encodes and decodes values that are easily damaged on the way: quotes and non-ASCII letters,
    // a double without a short decimal form, negative numbers, an empty symbol and a time with
    // milliseconds.
    void cacheRoundTrip() {
        QList<WeatherHour> hours;
        // Chances run from 0 to 99 in steps of 9, so they stay below the clamp. The five days
        // below likewise just fit the limit, and nothing is lost before encoding.
        for (int offset = 0; offset < 12; ++offset)
            hours.append(hour(offset, -3.25 + offset * 0.7, offset * 9));
        QList<WeatherDay> days;
        for (int offset = 0; offset < 5; ++offset)
            days.append(day(offset, -1.5 + offset, 4.125 + offset));
        const std::optional<WeatherSnapshot> made = WeatherSnapshot::make(
            QStringLiteral("Köln — Altstadt \"Nord\""), base.addMSecs(-123456789), 0.1 + 0.2, -17.3,
            WeatherCondition{QStringLiteral("Fog"), QString()}, hours, days);
        QVERIFY(made);
        const WeatherCache cache{*made, QStringLiteral("latitude=50.94&longitude=6.96")};
        const QByteArray bytes = cache.encode();
        // None of the strings holds a line break or a colon followed by a space, so finding either
        // could only come from indented formatting.
        QVERIFY2(!bytes.contains('\n') && !bytes.contains(": "), "compact output");
        const std::optional<WeatherCache> decoded = WeatherCache::decode(bytes);
        QVERIFY(decoded);
        QCOMPARE(*decoded, cache);
        // The time is cached as seconds with a fraction, here 725758943.211, so the milliseconds
        // survive only if reading rounds correctly. This compares them directly.
        QCOMPARE(decoded->snapshot.fetchedAt.toMSecsSinceEpoch(),
                 made->fetchedAt.toMSecsSinceEpoch());
    }

    // Dates are seconds since 2001-01-01 00:00:00 UTC, written as numbers.
    void cacheDates() {
        const WeatherCache cache{snapshot({hour(0)}), QString()};
        const QJsonObject written = QJsonDocument::fromJson(cache.encode()).object();
        const QJsonObject s = written.value(QLatin1String("snapshot")).toObject();
        // `base` is 1704189600 in Unix time and 2001 begins at 978307200, which leaves 725882400.
        QCOMPARE(s.value(QLatin1String("fetchedAt")), QJsonValue(725882400.0));
        QCOMPARE(s.value(QLatin1String("hours")).toArray().first().toObject().value("time"),
                 QJsonValue(725882400.0));
        QCOMPARE(s.value(QLatin1String("hours")).toArray().first().toObject().value("rain"),
                 QJsonValue(0));
        // `keys()` returns sorted names, so this fixes the exact set of keys, not the order in the
        // file. `localityCell` is written even though the cell is empty here.
        QCOMPARE(written.keys(), (QStringList{"localityCell", "snapshot"}));
        QCOMPARE(s.keys(), (QStringList{"apparent", "condition", "days", "fetchedAt", "hours",
                                        "locality", "temperature"}));
    }

    // Keys in any order, a rain chance of 140 kept as stored, fractional seconds kept.
    void cacheFixture() {
        const std::optional<WeatherCache> cache =
            WeatherCache::decode(fixture(QStringLiteral("weather-cache.json")));
        QVERIFY(cache);
        QCOMPARE(cache->localityCell, QStringLiteral("latitude=52.37&longitude=4.90"));
        const WeatherSnapshot& s = cache->snapshot;
        QCOMPARE(s.locality, QStringLiteral("Amsterdam"));
        // 420250 ms is 7 minutes and a quarter of a second after `base`, so cutting to whole
        // seconds would fail here.
        QCOMPARE(s.fetchedAt, base.addMSecs(420250));
        QCOMPARE(s.temperature, 6.3);
        QCOMPARE(s.apparent, 2.9);
        QCOMPARE(s.condition, (WeatherCondition{"Overcast", "weather-overcast-symbolic"}));
        QCOMPARE(hourOffsets(s.hours), (QList<int>{0, 1, 2}));
        QCOMPARE(s.hours[1].rain, 140);
        QCOMPARE(s.hours[2].condition.name, QStringLiteral("Light rain"));
        QCOMPARE(s.days.size(), 2);
        // This is 23:00 UTC on 1 January, eleven hours before `base`. A day's time is an exact
        // instant and is not moved to midnight UTC, so it is compared directly and not as a day
        // offset.
        QCOMPARE(s.days[0].time, QDateTime::fromSecsSinceEpoch(1704150000, Qt::UTC));
        QCOMPARE(s.days[1].low, -1.8);
        QCOMPARE(s.days[1].high, 2.1);
    }

    // Each row must decode to nothing at all: there is no partial result and no default for a
    // missing or mistyped value.
    void damagedCache_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = fixture(QStringLiteral("weather-cache.json"));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("array") << QByteArray("[]");
        QTest::newRow("empty object") << QByteArray("{}");
        QTest::newRow("truncated") << good.left(good.size() / 2);
        // Relies on the fixture ending at its closing brace. With a newline at the end, only that
        // would be removed and valid JSON would remain.
        QTest::newRow("one byte short") << good.chopped(1);
        // The length is given because the data starts with a zero byte. Without it the literal
        // would be read as an empty string and repeat the first row.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe{\x01", 5);
        QTest::newRow("two documents") << good + good;
        // Qt's JSON values cannot be written out as an overflowing or NaN number, so these two
        // rows edit the text. The fixture must contain exactly this spelling, or the replacement
        // does nothing and the cache still decodes. `replace` works in place, hence the copy of
        // `good`.
        QTest::newRow("number too large")
            << QByteArray(good).replace("\"temperature\":6.3", "\"temperature\":1e400");
        QTest::newRow("NaN literal")
            << QByteArray(good).replace("\"temperature\":6.3", "\"temperature\":NaN");
        // Deep nesting has to end in an ordinary refusal, not in exhausted stack space.
        QTest::newRow("nested too deeply") << QByteArray(2000, '[') + QByteArray(2000, ']');
        // `std::nullopt` removes the key, whereas `QJsonValue()` further down leaves it in place
        // with a null. Both must be refused.
        QTest::newRow("missing localityCell") << editedCache("localityCell", std::nullopt);
        QTest::newRow("localityCell a number") << editedCache("localityCell", 5);
        QTest::newRow("missing snapshot") << editedCache("snapshot", std::nullopt);
        QTest::newRow("snapshot a string") << editedCache("snapshot", "x");
        QTest::newRow("missing locality") << editedCache("snapshot/locality", std::nullopt);
        QTest::newRow("locality null") << editedCache("snapshot/locality", QJsonValue());
        QTest::newRow("missing fetchedAt") << editedCache("snapshot/fetchedAt", std::nullopt);
        QTest::newRow("fetchedAt as text")
            << editedCache("snapshot/fetchedAt", "2024-01-02T10:07:00Z");
        // The number itself is a valid finite double, but no date in milliseconds can hold it, so
        // the conversion needs a range check of its own.
        QTest::newRow("fetchedAt beyond any calendar") << editedCache("snapshot/fetchedAt", 1e300);
        QTest::newRow("temperature as text") << editedCache("snapshot/temperature", "6.3");
        // A boolean must not pass as the number 1.
        QTest::newRow("apparent true") << editedCache("snapshot/apparent", true);
        QTest::newRow("missing condition") << editedCache("snapshot/condition", std::nullopt);
        QTest::newRow("condition without symbol")
            << editedCache("snapshot/condition/symbol", std::nullopt);
        QTest::newRow("condition name a number") << editedCache("snapshot/condition/name", 3);
        QTest::newRow("hours an object") << editedCache("snapshot/hours", QJsonObject());
        QTest::newRow("hour not an object") << editedCache("snapshot/hours/0", 1);
        QTest::newRow("hour without time") << editedCache("snapshot/hours/1/time", std::nullopt);
        QTest::newRow("hour temperature null")
            << editedCache("snapshot/hours/1/temperature", QJsonValue());
        QTest::newRow("rain as text") << editedCache("snapshot/hours/1/rain", "35");
        // A chance has to be a whole number that fits an `int`. 35.5 is not whole, and 1e10 in the
        // next row is above 2147483647.
        QTest::newRow("rain with a fraction") << editedCache("snapshot/hours/1/rain", 35.5);
        QTest::newRow("rain beyond int") << editedCache("snapshot/hours/1/rain", 1e10);
        QTest::newRow("hour condition missing")
            << editedCache("snapshot/hours/2/condition", std::nullopt);
        QTest::newRow("day low missing") << editedCache("snapshot/days/0/low", std::nullopt);
        QTest::newRow("day high as text") << editedCache("snapshot/days/0/high", "7.4");
        // Data the validating constructor could not have produced.
        QTest::newRow("no hours") << editedCache("snapshot/hours", QJsonArray());
        QTest::newRow("no days") << editedCache("snapshot/days", QJsonArray());
        // The fixture's high for this day is 2.1. Here decoding differs from `make`: an inverted
        // day makes the whole cache invalid instead of being dropped.
        QTest::newRow("day low above high") << editedCache("snapshot/days/1/low", 5);
        QJsonArray sixDays;
        // Six well-formed days, starting at the same instant as the fixture's first day and 86400
        // s apart. Only their number is wrong, and decoding refuses the cache where `make` would
        // cut the list to five.
        for (int i = 0; i < 6; ++i)
            sixDays.append(QJsonObject{{"time", 725842800.0 + 86400 * i},
                                       {"low", 1},
                                       {"high", 2},
                                       {"condition", QJsonObject{{"name", "a"}, {"symbol", "b"}}}});
        QTest::newRow("six days") << editedCache("snapshot/days", sixDays);
    }
    void damagedCache() {
        QFETCH(QByteArray, bytes);
        QCOMPARE(WeatherCache::decode(bytes).has_value(), false);
    }

    // Controls for the table above: edits that keep the data valid still decode.
    void editedCacheControls_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Puts the same cell back, so only the layout changes. If this row failed, the refusals in
        // the table above would prove nothing.
        QTest::newRow("reformatted")
            << editedCache("localityCell", "latitude=52.37&longitude=4.90");
        QTest::newRow("unknown key ignored") << editedCache("snapshot/wind", 12);
        // A whole number held as a double is accepted where 35.5 is not. The next row shows that
        // the range 0 to 100 is not enforced on reading.
        QTest::newRow("rain written as 35.0") << editedCache("snapshot/hours/1/rain", 35.0);
        QTest::newRow("negative rain kept") << editedCache("snapshot/hours/1/rain", -7);
        // Decoding takes the cell as plain text. An empty one passes here, although
        // `WeatherCoordinate::fromCell` refuses it.
        QTest::newRow("empty cell") << editedCache("localityCell", "");
    }
    void editedCacheControls() {
        QFETCH(QByteArray, bytes);
        QVERIFY(WeatherCache::decode(bytes).has_value());
    }

    // Data must be smaller than 131072 bytes, which is 128 times 1024. Exactly that size is
    // already too much.
    void cacheSizeLimit_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("decoded");
        QTest::newRow("131071 bytes") << 131071 << true;
        QTest::newRow("131072 bytes") << 131072 << false;
        QTest::newRow("131073 bytes") << 131073 << false;
    }
    void cacheSizeLimit() {
        QFETCH(int, size);
        QFETCH(bool, decoded);
        QByteArray bytes = fixture(QStringLiteral("weather-cache.json"));
        // JSON allows spaces after the document, so the padding changes the size and nothing else.
        // The fixture has to be shorter than the smallest size in the table, which the next
        // comparison confirms.
        bytes.append(QByteArray(size - bytes.size(), ' '));
        QCOMPARE(bytes.size(), size);
        QCOMPARE(WeatherCache::decode(bytes).has_value(), decoded);
    }

    // Raw values are the stable names of the failures and must convert both ways. Messages are the
    // text for the user and are compared word for word.
    void failures_data() {
        QTest::addColumn<WeatherFailure>("failure");
        QTest::addColumn<QString>("rawValue");
        QTest::addColumn<QString>("message");
        QTest::newRow("locationOff")
            << WeatherFailure::locationOff << "locationOff"
            << QString::fromUtf8("Location off \u2014 enable location services in your system "
                                 "settings");
        // Plain literals can be streamed into a `QString` column because QTest converts them. The
        // row above uses `fromUtf8` for its dash.
        QTest::newRow("locationUndecided")
            << WeatherFailure::locationUndecided << "locationUndecided"
            << "Allow location for Vantorel to see the weather";
        QTest::newRow("unavailable") << WeatherFailure::unavailable << "unavailable"
                                     << "Weather unavailable";
    }
    void failures() {
        QFETCH(WeatherFailure, failure);
        QFETCH(QString, rawValue);
        QFETCH(QString, message);
        QCOMPARE(WeatherFailures::rawValue(failure), rawValue);
        QCOMPARE(WeatherFailures::fromRawValue(rawValue), std::optional(failure));
        QCOMPARE(WeatherFailures::message(failure), message);
    }

    // Matching is exact: no change of case, no trimming of the trailing space, and a message is
    // not taken for a raw value.
    void unknownFailure_data() {
        QTest::addColumn<QString>("rawValue");
        QTest::newRow("other case") << "LocationOff";
        QTest::newRow("empty") << "";
        QTest::newRow("message") << "Weather unavailable";
        QTest::newRow("padded") << "unavailable ";
    }
    void unknownFailure() {
        QFETCH(QString, rawValue);
        QCOMPARE(WeatherFailures::fromRawValue(rawValue), std::optional<WeatherFailure>());
    }

    // The flag picks between two failures, and `locationUndecided` cannot come out of this
    // mapping.
    void mapped() {
        QCOMPARE(WeatherFailures::mapped(true), WeatherFailure::locationOff);
        QCOMPARE(WeatherFailures::mapped(false), WeatherFailure::unavailable);
    }

    // `delay` gives the seconds until the next refresh, or nothing when none should be scheduled,
    // which is the case unless the view is both visible and expanded. Data is stale after 30
    // minutes, and any back-off must have ended as well, so the longer of the two waits counts.
    void delay_data() {
        QTest::addColumn<std::optional<QDateTime>>("fetchedAt");
        QTest::addColumn<std::optional<QDateTime>>("retryAfter");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<bool>("opening");
        QTest::addColumn<std::optional<double>>("expected");
        // Empty values still need the exact column type, so they are named constants instead of
        // `std::nullopt`.
        const std::optional<QDateTime> never;
        const std::optional<double> none;
        // A negative argument gives a time in the future: `ago(-60)` is an hour after `base`.
        auto ago = [](double m) { return std::optional<QDateTime>(minutes(-m)); };
        auto wait = [](double seconds) { return std::optional<double>(seconds); };

        QTest::newRow("collapsed") << never << never << true << false << false << none;
        QTest::newRow("hidden") << never << never << false << true << true << none;
        QTest::newRow("hidden with stale data")
            << ago(60) << never << false << false << false << none;
        QTest::newRow("no snapshot, no failures")
            << never << never << true << true << false << wait(0);
        // Opening refreshes at once from an age of 15 minutes. Younger data gets the normal wait
        // until 30 minutes, here 20 minutes or 1200 s, and not the 5 minutes until it would be 15
        // minutes old.
        QTest::newRow("opening, 10 minutes old")
            << ago(10) << never << true << true << true << wait(1200);
        QTest::newRow("opening, 20 minutes old")
            << ago(20) << never << true << true << true << wait(0);
        QTest::newRow("opening, exactly 15 minutes old")
            << ago(15) << never << true << true << true << wait(0);
        // 30 minus 14.99 leaves 15.01 minutes, or 900.6 s.
        QTest::newRow("opening, just under 15 minutes")
            << ago(14.99) << never << true << true << true << wait(900.6);
        QTest::newRow("20 minutes old") << ago(20) << never << true << true << false << wait(600);
        QTest::newRow("just fetched") << ago(0) << never << true << true << false << wait(1800);
        QTest::newRow("overdue") << ago(45) << never << true << true << false << wait(0);
        // Staleness alone would wait 60 s, the back-off 240 s, and the longer one wins. In the
        // next row it is the other way round, 1200 s against 60 s.
        QTest::newRow("back-off beyond staleness")
            << ago(29) << std::optional(minutes(4)) << true << true << false << wait(240);
        QTest::newRow("staleness beyond back-off")
            << ago(10) << std::optional(minutes(1)) << true << true << false << wait(1200);
        QTest::newRow("back-off without snapshot")
            << never << std::optional(minutes(2)) << true << true << true << wait(120);
        QTest::newRow("back-off over")
            << never << std::optional(minutes(-1)) << true << true << false << wait(0);
        // At 20 minutes old, opening would refresh immediately, but the 16 minutes of back-off
        // still apply. Opening the view repeatedly cannot get round the wait after failures.
        QTest::newRow("back-off holds an opening refresh")
            << ago(20) << std::optional(minutes(16)) << true << true << true << wait(960);
        // A clock set back after a fetch or failure must not stall the refresh by the jump.
        QTest::newRow("fetched in the future")
            << ago(-3 * 24 * 60) << never << true << true << false << wait(1800);
        QTest::newRow("fetched in the future, opening")
            << ago(-60) << never << true << true << true << wait(1800);
        // The wait is limited to 1800 s, so a retry time a day ahead does not mean 86400 s without
        // a refresh.
        QTest::newRow("retry far in the future")
            << never << std::optional(minutes(24 * 60)) << true << true << false << wait(1800);
        // An optional that holds an invalid time counts as having no snapshot, so the refresh is
        // due now.
        QTest::newRow("invalid fetch time reads as none")
            << std::optional(QDateTime()) << never << true << true << false << wait(0);
    }
    void delay() {
        QFETCH(std::optional<QDateTime>, fetchedAt);
        QFETCH(std::optional<QDateTime>, retryAfter);
        QFETCH(bool, visible);
        QFETCH(bool, expanded);
        QFETCH(bool, opening);
        QFETCH(std::optional<double>, expected);
        WeatherRefreshPolicy policy;
        policy.retryAfter = retryAfter;
        const std::optional<double> d = policy.delay(base, fetchedAt, visible, expanded, opening);
        // Presence is compared first, so `*expected` is read below only when both sides hold a
        // value.
        QCOMPARE(d.has_value(), expected.has_value());
        if (d)
            QVERIFY2(qAbs(*d - *expected) < 1e-6, qPrintable(QString::number(*d)));
    }

    void backOff() {
        WeatherRefreshPolicy policy;
        QCOMPARE(policy, WeatherRefreshPolicy());
        // The wait starts at 60 s and doubles with each failure. The count stops at 5, which gives
        // 60 * 16 = 960 s as the longest wait, and further failures repeat it.
        const QList<int> waits{60, 120, 240, 480, 960, 960, 960, 960};
        for (qsizetype index = 0; index < waits.size(); ++index) {
            // The failures are 100 minutes apart, far longer than the longest wait of 16 minutes.
            // The count still rises, so time passing does not reset it.
            const QDateTime t = minutes(100 * index);
            policy.failed(t);
            QCOMPARE(policy.failures, std::min(int(index) + 1, 5));
            QVERIFY(policy.retryAfter);
            QCOMPARE(t.secsTo(*policy.retryAfter), waits[index]);
            QCOMPARE(policy.delay(t, std::nullopt, true, true, false), double(waits[index]));
        }
        // Success clears both the count and the retry time. The next failure then starts again at
        // 60 s instead of carrying on at 960.
        policy.succeeded();
        QCOMPARE(policy.failures, 0);
        QCOMPARE(policy.retryAfter, std::optional<QDateTime>());
        QCOMPARE(policy.delay(base, std::nullopt, true, true, false), 0.0);
        policy.failed(base);
        QCOMPARE(base.secsTo(*policy.retryAfter), 60);
    }

    // Three failures wait 240 s, but a fresh snapshot waits its 30 minutes anyway.
    void stalenessDominatesShortBackOff() {
        WeatherRefreshPolicy policy;
        for (int i = 0; i < 3; ++i)
            policy.failed(base);
        QCOMPARE(*policy.retryAfter, base.addSecs(240));
        QCOMPARE(policy.delay(base, base, true, true, false), 1800.0);
        // A snapshot 29 minutes old has 60 s left, so here the back-off of 240 s decides.
        QCOMPARE(policy.delay(base, minutes(-29), true, true, false), 240.0);
    }

    // The two location failures are shown with or without a snapshot, since the user can act on
    // them. "Weather unavailable" is shown only when there is no snapshot to display, and also
    // when nothing has failed yet.
    void banner_data() {
        QTest::addColumn<std::optional<WeatherFailure>>("failure");
        QTest::addColumn<bool>("hasCache");
        QTest::addColumn<std::optional<QString>>("expected");
        const std::optional<QString> none;
        const std::optional<QString> unavailable = QStringLiteral("Weather unavailable");
        const std::optional<QString> undecided =
            QStringLiteral("Allow location for Vantorel to see the weather");
        // Taken from `message` instead of being repeated, as `failures` already checks the
        // wording.
        const std::optional<QString> off = WeatherFailures::message(WeatherFailure::locationOff);
        QTest::newRow("fine with snapshot") << noFailure << true << none;
        QTest::newRow("nothing yet") << noFailure << false << unavailable;
        QTest::newRow("unavailable with snapshot") << unavailableFailure << true << none;
        QTest::newRow("unavailable without snapshot") << unavailableFailure << false << unavailable;
        QTest::newRow("undecided with snapshot") << undecidedFailure << true << undecided;
        QTest::newRow("undecided without snapshot") << undecidedFailure << false << undecided;
        QTest::newRow("off with snapshot") << offFailure << true << off;
        QTest::newRow("off without snapshot") << offFailure << false << off;
    }
    void banner() {
        QFETCH(std::optional<WeatherFailure>, failure);
        QFETCH(bool, hasCache);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(WeatherStatus::banner(failure, hasCache), expected);
    }

    // Ages are cut down, not rounded: under a minute is "just now", then whole minutes up to 59,
    // then whole hours. 119 minutes therefore reads as 1 hr and 150 as 2 hr, and there is no unit
    // above hours.
    void age_data() {
        QTest::addColumn<double>("minutesAgo");
        QTest::addColumn<std::optional<WeatherFailure>>("failure");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("30 s") << 0.5 << noFailure << english << "Updated just now";
        QTest::newRow("59 s") << 59.0 / 60 << noFailure << english << "Updated just now";
        QTest::newRow("1 min") << 1.0 << noFailure << english << "Updated 1 min ago";
        QTest::newRow("5 min") << 5.0 << noFailure << english << "Updated 5 min ago";
        QTest::newRow("59 min 59 s")
            << 59 + 59.0 / 60 << noFailure << english << "Updated 59 min ago";
        QTest::newRow("60 min") << 60.0 << noFailure << english << "Updated 1 hr ago";
        QTest::newRow("119 min") << 119.0 << noFailure << english << "Updated 1 hr ago";
        QTest::newRow("150 min") << 150.0 << noFailure << english << "Updated 2 hr ago";
        // A fetch time 90 minutes ahead gives a negative age, which is shown as "just now" and not
        // as a negative number.
        QTest::newRow("future") << -90.0 << noFailure << english << "Updated just now";
        // English formatting would normally write 1,500 and German 1.234. Both rows require the
        // plain digits.
        QTest::newRow("no grouping")
            << 1500.0 * 60 << noFailure << english << "Updated 1500 hr ago";
        QTest::newRow("German, no grouping")
            << 1234.0 * 60 << noFailure << german << "Updated 1234 hr ago";
        // Only `unavailable` adds the suffix. The location failures leave the age as it is, as the
        // last two rows show.
        QTest::newRow("couldn't refresh")
            << 0.5 << unavailableFailure << english
            << QString::fromUtf8("Updated just now \u00b7 couldn't refresh");
        QTest::newRow("couldn't refresh, 10 min")
            << 10.0 << unavailableFailure << english
            << QString::fromUtf8("Updated 10 min ago \u00b7 couldn't refresh");
        QTest::newRow("location off adds nothing")
            << 5.0 << offFailure << english << "Updated 5 min ago";
        QTest::newRow("undecided adds nothing")
            << 120.0 << undecidedFailure << english << "Updated 2 hr ago";
    }
    void age() {
        QFETCH(double, minutesAgo);
        QFETCH(std::optional<WeatherFailure>, failure);
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        QCOMPARE(WeatherStatus::age(minutes(-minutesAgo), base, failure, locale), expected);
    }

    // `make` checks the range and rounds to two decimals, and `cell` writes the result as text
    // with exactly two decimals.
    void coordinate_data() {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("cell");
        QTest::newRow("Amsterdam") << 52.3676 << 4.9041 << true << "latitude=52.37&longitude=4.90";
        // 0.125 is exact in binary, so this is a true tie. Rounding it to the even digit would
        // give 0.12, and 0.13 is required, with the same distance from zero on the negative side.
        QTest::newRow("half away from zero")
            << 0.125 << -0.125 << true << "latitude=0.13&longitude=-0.13";
        // -0.004 rounds to negative zero, and the sign stays in the text. Cells are compared as
        // text, so "-0.00" and "0.00" are different cells.
        QTest::newRow("small negative keeps its sign")
            << -0.004 << 0.004 << true << "latitude=-0.00&longitude=0.00";
        // The limits themselves are allowed.
        QTest::newRow("poles and date line")
            << -90.0 << 180.0 << true << "latitude=-90.00&longitude=180.00";
        QTest::newRow("Sydney") << -33.8688 << 151.2093 << true
                                << "latitude=-33.87&longitude=151.21";
        QTest::newRow("latitude 91") << 91.0 << 0.0 << false << "";
        // Would round to -90.00, so the range has to be checked before rounding.
        QTest::newRow("latitude just beyond the pole") << -90.0001 << 0.0 << false << "";
        QTest::newRow("longitude 180.5") << 0.0 << 180.5 << false << "";
        QTest::newRow("NaN longitude") << 10.0 << notANumber << false << "";
        QTest::newRow("NaN latitude") << notANumber << 10.0 << false << "";
        QTest::newRow("infinite latitude") << endless << 10.0 << false << "";
    }
    void coordinate() {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(bool, valid);
        QFETCH(QString, cell);
        const std::optional<WeatherCoordinate> c = WeatherCoordinate::make(latitude, longitude);
        QCOMPARE(c.has_value(), valid);
        if (c)
            QCOMPARE(c->cell(), cell);
    }

    void roundedValues() {
        const WeatherCoordinate c = *WeatherCoordinate::make(52.3676, -0.004);
        QCOMPARE(c.latitude, 52.37);
        QCOMPARE(c.longitude, 0.0);
        // `QCOMPARE` treats 0.0 and -0.0 as equal, so the sign needs its own check.
        QVERIFY(std::signbit(c.longitude));
        QCOMPARE(WeatherCoordinate::make(0.125, 0)->latitude, 0.13);
    }

    // The cell does not follow the user's locale.
    void cellIgnoresLocale() {
        // A default-constructed `QLocale` is a copy of the current default, kept here so that it
        // can be restored.
        const QLocale saved;
        QLocale::setDefault(german);
        // German would write 52,37. The text is built while that locale is active but compared
        // after the old one is back, because a failing `QCOMPARE` returns at once and would leave
        // German set for later tests.
        const QString cell = WeatherCoordinate::make(52.3676, 4.9041)->cell();
        QLocale::setDefault(saved);
        QCOMPARE(cell, QStringLiteral("latitude=52.37&longitude=4.90"));
    }

    // The inverse of `cell`, but more tolerant: the items may come in either order and with more
    // decimals. The values pass through the same range check and rounding as in `make`.
    void fromCell_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::newRow("stored cell") << "latitude=52.37&longitude=4.90" << true << 52.37 << 4.9;
        QTest::newRow("either order") << "longitude=-0.13&latitude=0.13" << true << 0.13 << -0.13;
        // The second latitude is ignored, so the result is 1 and not 2.
        QTest::newRow("first item wins")
            << "latitude=1&latitude=2&longitude=3" << true << 1.0 << 3.0;
        QTest::newRow("rounded again")
            << "latitude=52.3676&longitude=4.9041" << true << 52.37 << 4.9;
        QTest::newRow("empty") << "" << false << 0.0 << 0.0;
        QTest::newRow("no longitude") << "latitude=52.37" << false << 0.0 << 0.0;
        QTest::newRow("empty value") << "latitude=&longitude=4.90" << false << 0.0 << 0.0;
        QTest::newRow("not a number") << "latitude=north&longitude=4.90" << false << 0.0 << 0.0;
        QTest::newRow("comma decimal") << "latitude=52,37&longitude=4.90" << false << 0.0 << 0.0;
        QTest::newRow("out of range") << "latitude=95&longitude=4.90" << false << 0.0 << 0.0;
        // Qt's text-to-number conversion accepts "nan" and "inf", so a successful conversion is
        // not enough and the values must also be checked.
        QTest::newRow("nan") << "latitude=nan&longitude=4.90" << false << 0.0 << 0.0;
        QTest::newRow("inf") << "latitude=52&longitude=inf" << false << 0.0 << 0.0;
    }
    void fromCell() {
        QFETCH(QString, cell);
        QFETCH(bool, valid);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        const std::optional<WeatherCoordinate> c = WeatherCoordinate::fromCell(cell);
        QCOMPARE(c.has_value(), valid);
        if (c) {
            QCOMPARE(c->latitude, latitude);
            QCOMPARE(c->longitude, longitude);
        }
    }

    void styles() {
        // The order is part of the contract, so the comparison covers more than which styles
        // exist.
        QCOMPARE(WeatherStyles::allCases(),
                 (QList<WeatherStyle>{WeatherStyle::hoursAndDays, WeatherStyle::nowAndHours,
                                      WeatherStyle::glance}));
        QStringList raw, titles;
        for (WeatherStyle style : WeatherStyles::allCases()) {
            raw.append(WeatherStyles::rawValue(style));
            titles.append(WeatherStyles::title(style));
            // The raw value is what gets saved, so it must lead back to the same style. Titles are
            // for display only and are not accepted in its place, as `savedStyle` shows.
            QCOMPARE(WeatherStyles::fromRawValue(raw.last()), std::optional(style));
        }
        QCOMPARE(raw, (QStringList{"hoursAndDays", "nowAndHours", "glance"}));
        QCOMPARE(titles, (QStringList{"Hours + days", "Now + hours", "Glance"}));
    }

    // Whatever is not an exact raw value falls back to `hoursAndDays`, including other spellings,
    // titles and values that are not strings.
    void savedStyle_data() {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<WeatherStyle>("expected");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << WeatherStyle::hoursAndDays;
        QTest::newRow("glance") << QJsonValue("glance") << WeatherStyle::glance;
        QTest::newRow("nowAndHours") << QJsonValue("nowAndHours") << WeatherStyle::nowAndHours;
        QTest::newRow("hoursAndDays") << QJsonValue("hoursAndDays") << WeatherStyle::hoursAndDays;
        QTest::newRow("compact") << QJsonValue("compact") << WeatherStyle::hoursAndDays;
        QTest::newRow("other case") << QJsonValue("Glance") << WeatherStyle::hoursAndDays;
        QTest::newRow("the title") << QJsonValue("Now + hours") << WeatherStyle::hoursAndDays;
        // As a position in `allCases` 2 would mean `glance`, but numbers are not read that way.
        QTest::newRow("a number") << QJsonValue(2) << WeatherStyle::hoursAndDays;
        QTest::newRow("null") << QJsonValue() << WeatherStyle::hoursAndDays;
    }
    void savedStyle() {
        QFETCH(QJsonValue, stored);
        QFETCH(WeatherStyle, expected);
        Defaults defaults;
        // Undefined stands for a key that was not saved, so the store is left empty for that row.
        if (!stored.isUndefined())
            defaults.setValue(QStringLiteral("weatherStyle"), stored);
        QCOMPARE(WeatherStyles::load(defaults), expected);
        // `saved` takes the text alone, so anything but a string reaches it as no value. It must
        // agree with `load` on every row.
        const std::optional<QString> text =
            stored.isString() ? std::optional(stored.toString()) : std::nullopt;
        QCOMPARE(WeatherStyles::saved(text), expected);
    }

    // Saves the styles one after another into the same store. Each one has to replace the last, so
    // a single key remains at the end.
    void saveStyle() {
        Defaults defaults;
        for (WeatherStyle style : WeatherStyles::allCases()) {
            WeatherStyles::save(style, defaults);
            QCOMPARE(defaults.values.value(QStringLiteral("weatherStyle")),
                     QJsonValue(WeatherStyles::rawValue(style)));
            QCOMPARE(WeatherStyles::load(defaults), style);
        }
        QCOMPARE(defaults.values.size(), 1);
    }
};

// Runs the slots under a `QCoreApplication`, so no display is needed. The class with `Q_OBJECT` is
// defined in a source file, so its generated moc code has to be included after it.
QTEST_GUILESS_MAIN(TestWeatherData)
#include "tst_weatherdata.moc"
