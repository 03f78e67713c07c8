/*
 * Exercises the steps that lead to a weather position: reading a stored place from JSON, accepting
 * or refusing a location fix, and choosing the failure to report. Refused input is expected as an
 * empty optional, not as a partly filled value. The time checks run against one fixed instant, so
 * the age limits can be tested to the second.
 */
#include "WeatherLocation.h"

#include <QJsonObject>
#include <QtTest>

// QTest can carry these optionals through addColumn and QFETCH only once they are declared as
// metatypes.
Q_DECLARE_METATYPE(std::optional<WeatherPlace>)
Q_DECLARE_METATYPE(std::optional<WeatherCoordinate>)

namespace {
const QDateTime now = QDateTime::fromSecsSinceEpoch(1704190020, Qt::UTC);
}

class TestWeatherLocation : public QObject {
    Q_OBJECT
private slots:
    void storedPlace_data() {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<std::optional<WeatherPlace>>("expected");
        // The coordinate is dereferenced unchecked, so pass only values within range; an
        // out-of-range pair belongs in a row that expects an empty optional.
        const auto place = [](const QString& name, double latitude, double longitude) {
            return std::optional(WeatherPlace{name, *WeatherCoordinate::make(latitude, longitude)});
        };
        // Coordinates are rounded to two decimals: 52.3676 becomes 52.37 and 4.9041 becomes 4.90.
        QTest::newRow("rounded to the cell")
            << QJsonValue(
                   QJsonObject{{"name", "Amsterdam"}, {"latitude", 52.3676}, {"longitude", 4.9041}})
            << place("Amsterdam", 52.37, 4.90);
        // A blank name is kept as an empty one, whereas a missing name key rejects the whole
        // place.
        QTest::newRow("name trimmed, may be empty")
            << QJsonValue(QJsonObject{{"name", "  "}, {"latitude", -33.87}, {"longitude", 151.21}})
            << place("", -33.87, 151.21);
        // Undefined is what QJsonObject yields for a key it does not hold.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined)
                                << std::optional<WeatherPlace>();
        QTest::newRow("not an object") << QJsonValue("Amsterdam") << std::optional<WeatherPlace>();
        // A number written as text is not converted, even though "52.37" would parse.
        QTest::newRow("latitude as text")
            << QJsonValue(QJsonObject{{"name", "A"}, {"latitude", "52.37"}, {"longitude", 4.9}})
            << std::optional<WeatherPlace>();
        QTest::newRow("missing longitude")
            << QJsonValue(QJsonObject{{"name", "A"}, {"latitude", 52.37}})
            << std::optional<WeatherPlace>();
        QTest::newRow("missing name")
            << QJsonValue(QJsonObject{{"latitude", 52.37}, {"longitude", 4.9}})
            << std::optional<WeatherPlace>();
        QTest::newRow("latitude beyond the pole")
            << QJsonValue(QJsonObject{{"name", "A"}, {"latitude", 90.5}, {"longitude", 4.9}})
            << std::optional<WeatherPlace>();
    }
    void storedPlace() {
        QFETCH(QJsonValue, stored);
        QFETCH(std::optional<WeatherPlace>, expected);
        QCOMPARE(WeatherPlace::stored(stored), expected);
    }

    void fix_data() {
        QTest::addColumn<double>("accuracy");
        QTest::addColumn<int>("age");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<std::optional<WeatherCoordinate>>("expected");
        const auto cell = std::optional(*WeatherCoordinate::make(52.37, 4.90));
        const std::optional<WeatherCoordinate> none;
        QTest::newRow("fresh") << 800.0 << 10 << 52.3676 << cell;
        QTest::newRow("exact") << 0.0 << 0 << 52.3676 << cell;
        // The age limit is exclusive and applies both ways: 299 s passes and 300 s fails, whether
        // the fix lies before or after now.
        QTest::newRow("299 s old") << 50.0 << 299 << 52.3676 << cell;
        QTest::newRow("300 s old") << 50.0 << 300 << 52.3676 << none;
        QTest::newRow("299 s ahead") << 50.0 << -299 << 52.3676 << cell;
        QTest::newRow("300 s ahead") << 50.0 << -300 << 52.3676 << none;
        QTest::newRow("negative accuracy") << -1.0 << 0 << 52.3676 << none;
        // NaN compares false with everything, so a plain "less than zero" test would let it
        // through.
        QTest::newRow("NaN accuracy") << qQNaN() << 0 << 52.3676 << none;
        QTest::newRow("invalid coordinate") << 10.0 << 0 << 95.0 << none;
    }
    void fix() {
        QFETCH(double, accuracy);
        QFETCH(int, age);
        QFETCH(double, latitude);
        QFETCH(std::optional<WeatherCoordinate>, expected);
        // A positive age places the fix before now; age -299 places it 299 s ahead.
        QCOMPARE(WeatherLocating::fix(latitude, 4.9041, accuracy, now.addSecs(-age), now),
                 expected);
        // An invalid timestamp is refused in each row, including those whose other values are
        // acceptable.
        QCOMPARE(WeatherLocating::fix(latitude, 4.9041, accuracy, QDateTime(), now),
                 std::optional<WeatherCoordinate>());
    }

    void failure_data() {
        QTest::addColumn<bool>("hasSource");
        QTest::addColumn<LocationAuthorization>("authorization");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<WeatherFailure>("expected");
        using A = LocationAuthorization;
        // The missing source outranks the denied permission, which would otherwise give
        // locationOff.
        QTest::newRow("no location service")
            << false << A::denied << true << WeatherFailure::unavailable;
        QTest::newRow("denied") << true << A::denied << false << WeatherFailure::locationOff;
        // Whether the user was asked decides the undecided case: after asking it is
        // locationUndecided, before that plain unavailable.
        QTest::newRow("undecided after asking")
            << true << A::notDetermined << true << WeatherFailure::locationUndecided;
        QTest::newRow("undecided, never asked")
            << true << A::notDetermined << false << WeatherFailure::unavailable;
        QTest::newRow("authorised") << true << A::authorized << true << WeatherFailure::unavailable;
    }
    void failure() {
        QFETCH(bool, hasSource);
        QFETCH(LocationAuthorization, authorization);
        QFETCH(bool, asked);
        QFETCH(WeatherFailure, expected);
        QCOMPARE(WeatherLocating::failure(hasSource, authorization, asked), expected);
    }
};

QTEST_GUILESS_MAIN(TestWeatherLocation)
#include "tst_weatherlocation.moc"
