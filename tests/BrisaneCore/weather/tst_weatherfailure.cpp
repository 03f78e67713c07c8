/*
 * Checks how weather failures convert to and from their raw strings, which message goes with each,
 * and which failure a boolean maps to. One table of rows drives both directions, so a renamed raw
 * value or reworded message shows up under its row name.
 */
#include "WeatherFailure.h"

#include <QtTest>

Q_DECLARE_METATYPE(WeatherFailure)

class TestWeatherFailure : public QObject {
    Q_OBJECT
private slots:
    void failures_data() {
        QTest::addColumn<WeatherFailure>("failure");
        QTest::addColumn<QString>("rawValue");
        QTest::addColumn<QString>("message");
        QTest::newRow("locationOff")
            << WeatherFailure::locationOff << "locationOff"
            << QString::fromUtf8("Location off \u2014 enable location services in your system "
                                 "settings");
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
        // The failure is wrapped in an optional because parsing returns one, and the comparison
        // then also fails if nothing was parsed.
        QCOMPARE(WeatherFailures::fromRawValue(rawValue), std::optional(failure));
        QCOMPARE(WeatherFailures::message(failure), message);
    }

    // Matching is exact: a different first letter, a trailing space or the display message in
    // place of the raw value must yield an empty optional.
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

    // Neither boolean leads to locationUndecided here.
    void mapped() {
        QCOMPARE(WeatherFailures::mapped(true), WeatherFailure::locationOff);
        QCOMPARE(WeatherFailures::mapped(false), WeatherFailure::unavailable);
    }
};

QTEST_GUILESS_MAIN(TestWeatherFailure)
#include "tst_weatherfailure.moc"
