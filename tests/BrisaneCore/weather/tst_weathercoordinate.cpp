/*
 * Tests a coordinate that is checked for range, rounded to two decimals and turned into a text
 * cell, and the way back from such a text. Building from numbers and parsing a cell must agree on
 * the same rules, so both tables include values that are out of range, not finite or in need of
 * rounding. Refused input yields an empty optional.
 */
#include "BrisaneCore/weather/WeatherSamples.h"
#include "WeatherCoordinate.h"

#include <QtTest>

#include <cmath>

namespace {

const QLocale german(QLocale::German, QLocale::Germany);

} // namespace

class TestWeatherCoordinate : public QObject {
    Q_OBJECT
private slots:
    void coordinate_data() {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("cell");
        QTest::newRow("Amsterdam") << 52.3676 << 4.9041 << true << "latitude=52.37&longitude=4.90";
        // 0.125 is exact in binary and therefore a true tie: it must become 0.13, where rounding
        // half to even would give 0.12.
        QTest::newRow("half away from zero")
            << 0.125 << -0.125 << true << "latitude=0.13&longitude=-0.13";
        QTest::newRow("small negative keeps its sign")
            << -0.004 << 0.004 << true << "latitude=-0.00&longitude=0.00";
        // The limits themselves are valid, so the range check is inclusive.
        QTest::newRow("poles and date line")
            << -90.0 << 180.0 << true << "latitude=-90.00&longitude=180.00";
        QTest::newRow("Sydney") << -33.8688 << 151.2093 << true
                                << "latitude=-33.87&longitude=151.21";
        QTest::newRow("latitude 91") << 91.0 << 0.0 << false << "";
        // -90.0001 would round to -90.00, so the range must be checked before rounding.
        QTest::newRow("latitude just beyond the pole") << -90.0001 << 0.0 << false << "";
        QTest::newRow("longitude 180.5") << 0.0 << 180.5 << false << "";
        // Comparisons with NaN are false, so a check written as "below the minimum or above the
        // maximum" would let it through.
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
        // QCOMPARE treats 0.0 and -0.0 as equal, so the sign needs its own check; it is what makes
        // the cell read "-0.00".
        QVERIFY(std::signbit(c.longitude));
        QCOMPARE(WeatherCoordinate::make(0.125, 0)->latitude, 0.13);
    }

    // The cell does not follow the user's locale.
    void cellIgnoresLocale() {
        // A default-constructed QLocale copies the current default, which is kept here to be put
        // back.
        const QLocale saved;
        QLocale::setDefault(german);
        const QString cell = WeatherCoordinate::make(52.3676, 4.9041)->cell();
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the German locale set for later tests. Under that locale a decimal comma could
        // give "52,37".
        QLocale::setDefault(saved);
        QCOMPARE(cell, QStringLiteral("latitude=52.37&longitude=4.90"));
    }

    void fromCell_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::newRow("stored cell") << "latitude=52.37&longitude=4.90" << true << 52.37 << 4.9;
        QTest::newRow("either order") << "longitude=-0.13&latitude=0.13" << true << 0.13 << -0.13;
        QTest::newRow("first item wins")
            << "latitude=1&latitude=2&longitude=3" << true << 1.0 << 3.0;
        // Parsing applies the same rounding as building from numbers, so 52.3676 in a text becomes
        // 52.37.
        QTest::newRow("rounded again")
            << "latitude=52.3676&longitude=4.9041" << true << 52.37 << 4.9;
        QTest::newRow("empty") << "" << false << 0.0 << 0.0;
        QTest::newRow("no longitude") << "latitude=52.37" << false << 0.0 << 0.0;
        QTest::newRow("empty value") << "latitude=&longitude=4.90" << false << 0.0 << 0.0;
        QTest::newRow("not a number") << "latitude=north&longitude=4.90" << false << 0.0 << 0.0;
        QTest::newRow("comma decimal") << "latitude=52,37&longitude=4.90" << false << 0.0 << 0.0;
        QTest::newRow("out of range") << "latitude=95&longitude=4.90" << false << 0.0 << 0.0;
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
        // Rows marked invalid carry 0.0 in both number columns, which is not compared.
        if (c) {
            QCOMPARE(c->latitude, latitude);
            QCOMPARE(c->longitude, longitude);
        }
    }
};

// The moc output is included below because the Q_OBJECT class is declared in a source file, not a
// header.
QTEST_GUILESS_MAIN(TestWeatherCoordinate)
#include "tst_weathercoordinate.moc"
