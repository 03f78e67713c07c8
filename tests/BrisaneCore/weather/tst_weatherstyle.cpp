/*
 * Checks the list of weather styles and how the chosen one is stored and read back. A style is
 * saved as its raw string under a single key, and whatever cannot be read as a known raw string
 * gives hoursAndDays. The tests use a small in-memory store, so no real settings are touched.
 */
#include "WeatherStyle.h"

#include <QJsonObject>
#include <QtTest>

Q_DECLARE_METATYPE(WeatherStyle)

namespace {

// Offers the value and setValue calls that load and save need. A missing key reads as Undefined,
// as QJsonObject defines it.
struct Defaults {
    QJsonObject values;
    QJsonValue value(const QString& key) const { return values.value(key); }
    void setValue(const QString& key, const QJsonValue& value) { values.insert(key, value); }
};

} // namespace

class TestWeatherStyle : public QObject {
    Q_OBJECT
private slots:
    void styles() {
        // The order matters as well as the content. The extra parentheses keep the macro from
        // splitting the braced list at its commas.
        QCOMPARE(WeatherStyles::allCases(),
                 (QList<WeatherStyle>{WeatherStyle::hoursAndDays, WeatherStyle::nowAndHours,
                                      WeatherStyle::glance}));
        QStringList raw, titles;
        for (WeatherStyle style : WeatherStyles::allCases()) {
            raw.append(WeatherStyles::rawValue(style));
            titles.append(WeatherStyles::title(style));
            QCOMPARE(WeatherStyles::fromRawValue(raw.last()), std::optional(style));
        }
        // These strings are what gets saved, so renaming one would make existing choices fall back
        // to the default. Titles can change without that effect.
        QCOMPARE(raw, (QStringList{"hoursAndDays", "nowAndHours", "glance"}));
        QCOMPARE(titles, (QStringList{"Hours + days", "Now + hours", "Glance"}));
    }

    void savedStyle_data() {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<WeatherStyle>("expected");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << WeatherStyle::hoursAndDays;
        QTest::newRow("glance") << QJsonValue("glance") << WeatherStyle::glance;
        QTest::newRow("nowAndHours") << QJsonValue("nowAndHours") << WeatherStyle::nowAndHours;
        QTest::newRow("hoursAndDays") << QJsonValue("hoursAndDays") << WeatherStyle::hoursAndDays;
        // From here on nothing matches a raw value: unknown text, different case, the title, a
        // number and null all lead to the default without an error.
        QTest::newRow("compact") << QJsonValue("compact") << WeatherStyle::hoursAndDays;
        QTest::newRow("other case") << QJsonValue("Glance") << WeatherStyle::hoursAndDays;
        QTest::newRow("the title") << QJsonValue("Now + hours") << WeatherStyle::hoursAndDays;
        QTest::newRow("a number") << QJsonValue(2) << WeatherStyle::hoursAndDays;
        QTest::newRow("null") << QJsonValue() << WeatherStyle::hoursAndDays;
    }
    void savedStyle() {
        QFETCH(QJsonValue, stored);
        QFETCH(WeatherStyle, expected);
        Defaults defaults;
        // Leaves the key absent for the "missing" row, so load meets an empty store.
        if (!stored.isUndefined())
            defaults.setValue(QStringLiteral("weatherStyle"), stored);
        QCOMPARE(WeatherStyles::load(defaults), expected);
        // saved() takes optional text, so values that are not strings are passed as no text and
        // must give the same style as load().
        const std::optional<QString> text =
            stored.isString() ? std::optional(stored.toString()) : std::nullopt;
        QCOMPARE(WeatherStyles::saved(text), expected);
    }

    void saveStyle() {
        Defaults defaults;
        for (WeatherStyle style : WeatherStyles::allCases()) {
            WeatherStyles::save(style, defaults);
            QCOMPARE(defaults.values.value(QStringLiteral("weatherStyle")),
                     QJsonValue(WeatherStyles::rawValue(style)));
            QCOMPARE(WeatherStyles::load(defaults), style);
        }
        // Three saves leave one entry, so each save replaced the last under the same key.
        QCOMPARE(defaults.values.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestWeatherStyle)
#include "tst_weatherstyle.moc"
