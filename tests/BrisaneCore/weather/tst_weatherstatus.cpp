/*
 * Checks the two texts that tell how current the weather is. The banner depends on the last
 * failure and on whether a cached snapshot exists; the age line depends on the time since the
 * fetch, the failure and the locale. The two complement each other: a plain failure with a cached
 * snapshot shows no banner but adds a note to the age line, while location problems show a banner
 * and leave the age line alone.
 */
#include "BrisaneCore/weather/WeatherSamples.h"
#include "WeatherStatus.h"

#include <QtTest>

// Lets the optional types be used as table columns, with an empty optional as an ordinary cell
// value.
Q_DECLARE_METATYPE(std::optional<WeatherFailure>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);
// Typed constants, because a table cell must have exactly the type of its column; a bare enum
// value or std::nullopt would not match.
const std::optional<WeatherFailure> noFailure;
const std::optional<WeatherFailure> offFailure = WeatherFailure::locationOff;
const std::optional<WeatherFailure> undecidedFailure = WeatherFailure::locationUndecided;
const std::optional<WeatherFailure> unavailableFailure = WeatherFailure::unavailable;

} // namespace

class TestWeatherStatus : public QObject {
    Q_OBJECT
private slots:
    void banner_data() {
        QTest::addColumn<std::optional<WeatherFailure>>("failure");
        QTest::addColumn<bool>("hasCache");
        QTest::addColumn<std::optional<QString>>("expected");
        const std::optional<QString> none;
        const std::optional<QString> unavailable = QStringLiteral("Weather unavailable");
        const std::optional<QString> undecided =
            QStringLiteral("Allow location for Vantorel to see the weather");
        // Taken from the message function itself, so these rows check that the banner passes the
        // text on, whatever its wording.
        const std::optional<QString> off = WeatherFailures::message(WeatherFailure::locationOff);
        QTest::newRow("fine with snapshot") << noFailure << true << none;
        // No failure has been reported, yet there is nothing to show either, so the text is the
        // same as for a failed fetch.
        QTest::newRow("nothing yet") << noFailure << false << unavailable;
        QTest::newRow("unavailable with snapshot") << unavailableFailure << true << none;
        QTest::newRow("unavailable without snapshot") << unavailableFailure << false << unavailable;
        // Unlike an unavailable service, a location problem is shown even when a snapshot exists.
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

    void age_data() {
        QTest::addColumn<double>("minutesAgo");
        QTest::addColumn<std::optional<WeatherFailure>>("failure");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("30 s") << 0.5 << noFailure << english << "Updated just now";
        QTest::newRow("59 s") << 59.0 / 60 << noFailure << english << "Updated just now";
        QTest::newRow("1 min") << 1.0 << noFailure << english << "Updated 1 min ago";
        QTest::newRow("5 min") << 5.0 << noFailure << english << "Updated 5 min ago";
        // Units are cut off, not rounded: 59 min 59 s stays at 59 min, 119 min is 1 hr and 150 min
        // is 2 hr.
        QTest::newRow("59 min 59 s")
            << 59 + 59.0 / 60 << noFailure << english << "Updated 59 min ago";
        QTest::newRow("60 min") << 60.0 << noFailure << english << "Updated 1 hr ago";
        QTest::newRow("119 min") << 119.0 << noFailure << english << "Updated 1 hr ago";
        QTest::newRow("150 min") << 150.0 << noFailure << english << "Updated 2 hr ago";
        // A negative age means a fetch time 90 minutes after now, as when the clock has been set
        // back. It counts as just now.
        QTest::newRow("future") << -90.0 << noFailure << english << "Updated just now";
        // 90000 minutes are 1500 hours. Hours never turn into days, and the number has no
        // separator, though this locale would normally write 1,500.
        QTest::newRow("no grouping")
            << 1500.0 * 60 << noFailure << english << "Updated 1500 hr ago";
        QTest::newRow("German, no grouping")
            << 1234.0 * 60 << noFailure << german << "Updated 1234 hr ago";
        // Only the unavailable failure adds this note, and it follows the age text whatever the
        // age is.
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
        // The sign is flipped because minutes() counts forward from base, which also serves as
        // now: 5 minutes ago becomes minutes(-5).
        QCOMPARE(WeatherStatus::age(minutes(-minutesAgo), base, failure, locale), expected);
    }
};

QTEST_GUILESS_MAIN(TestWeatherStatus)
#include "tst_weatherstatus.moc"
