/*
 * Checks the view data that a weather snapshot, an optional failure, a place name and a locale are
 * turned into. The helpers build one fixed snapshot around a fixed current time and pass it
 * through the same call, so a test varies only the input it cares about. Expected texts and
 * fractions follow from the numbers in those helpers, and changing one there shifts expectations
 * across several tests.
 */
#include "WeatherPresentation.h"

#include <QtTest>

Q_DECLARE_METATYPE(std::optional<WeatherFailure>)

namespace {

// The American locale brings Fahrenheit and AM/PM, the German one 24-hour times and a dot for
// thousands.
const QLocale american(QLocale::English, QLocale::UnitedStates);
const QLocale british(QLocale::English, QLocale::UnitedKingdom);
const QLocale german(QLocale::German, QLocale::Germany);
// 2024-01-02 15:40 on a calendar one hour ahead of UTC.
const QDateTime now = QDateTime(QDate(2024, 1, 2), QTime(14, 40), Qt::UTC);
const WeatherCondition cloudy{"Overcast", "weather-overcast-symbolic"};
const WeatherCondition rainy{"Rain", "weather-showers-symbolic"};

// Handed to the presentation as its conversion to local time. The fixed offset of 3600 s keeps
// results independent of the time zone of the machine running the tests.
QDateTime local(const QDateTime& time) {
    return time.toOffsetFromUtc(3600);
}

// Hourly entries from 15:00 local time; the fifth (19:00) has a 35 % chance of rain.
WeatherSnapshot snapshot(QList<int> rain = {0, 0, 0, 0, 35, 0, 0}) {
    QList<WeatherHour> hours;
    // Entry 0 is 14:00 UTC, or 15:00 local, at 5.5 degrees, and each later one adds an hour and a
    // degree. A non-zero chance also switches the condition to rain. Keep the list to ten entries,
    // since hour 24 would make an invalid time.
    for (int index = 0; index < rain.size(); ++index)
        hours.append(WeatherHour(QDateTime(QDate(2024, 1, 2), QTime(14 + index, 0), Qt::UTC),
                                 5.5 + index, rain[index] ? rainy : cloudy, rain[index]));
    QList<WeatherDay> days;
    // The three days together span 0 to 30 degrees, which makes the bar positions in days() simple
    // fractions.
    const QList<std::pair<double, double>> ranges{{13.2, 23.6}, {10, 20}, {0, 30}};
    // Days begin at midnight in the same one-hour offset that local() applies, so weekdays do not
    // slip to the day before.
    for (int index = 0; index < ranges.size(); ++index)
        days.append(
            WeatherDay(QDateTime(QDate(2024, 1, 2 + index), QTime(0, 0), Qt::OffsetFromUTC, 3600),
                       ranges[index].first, ranges[index].second, cloudy));
    // A fetch time 300 s before now is what produces "Updated 5 min ago".
    return *WeatherSnapshot::make("Amsterdam", now.addSecs(-300), 21.6, 19.5, cloudy, hours, days);
}

WeatherPresentation present(const std::optional<WeatherSnapshot>& shown,
                            std::optional<WeatherFailure> failure = std::nullopt,
                            const QLocale& locale = british) {
    return WeatherPresentation::make(shown, failure, "Amsterdam", now, local, locale);
}

} // namespace

class WeatherPresentationTest : public QObject {
    Q_OBJECT
private slots:
    void temperature_data() {
        QTest::addColumn<double>("celsius");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("rounded") << 21.6 << british << "22°";
        // Rounding half upwards would give -2 here; a tie has to move away from zero.
        QTest::newRow("half away from zero") << -2.5 << british << "-3°";
        // Rounding -0.4 can leave a negative zero, whose sign must not reach the text.
        QTest::newRow("never minus zero") << -0.4 << german << "0°";
        // 21.6 × 1.8 + 32 = 70.88, which rounds to 71. Converting the already rounded 22 would
        // give 72.
        QTest::newRow("Fahrenheit in the US") << 21.6 << american << "71°";
        QTest::newRow("freezing in the US") << 0.0 << american << "32°";
        QTest::newRow("grouping of the locale") << 1000.0 << german << "1.000°";
    }
    void temperature() {
        QFETCH(double, celsius);
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QCOMPARE(WeatherUnits::temperature(celsius, locale), text);
    }

    void currentConditions() {
        const WeatherPresentation view = present(snapshot());
        QCOMPARE(view.title, QStringLiteral("Weather · Amsterdam"));
        QCOMPARE(view.banner, QString());
        QVERIFY(view.showsContent);
        QVERIFY(view.showsAttribution);
        QCOMPARE(view.temperature, QStringLiteral("22°"));
        QCOMPARE(view.conditionName, QStringLiteral("Overcast"));
        QCOMPARE(view.conditionSymbol, QStringLiteral("weather-overcast-symbolic"));
        // High and low come from the first day, 23.6 and 13.2, rounded like the current
        // temperature.
        QCOMPARE(view.highLow, QStringLiteral("H 24° · L 13°"));
        QCOMPARE(view.feelsLike, QStringLiteral("H 24° · L 13° · Feels like 20°"));
        QCOMPARE(view.age, QStringLiteral("Updated 5 min ago"));
    }

    // At 15:40 the strip starts with the 16:00 entry and shows five.
    void hours_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("times");
        QTest::newRow("24 hours") << german << QStringList{"16", "17", "18", "19", "20"};
        QTest::newRow("AM/PM") << american << QStringList{"4 PM", "5 PM", "6 PM", "7 PM", "8 PM"};
    }
    void hours() {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, times);
        // Seven entries go in, so the five expected times check both the skipped 15:00 entry and
        // the cut at the end.
        const WeatherPresentation view = present(snapshot(), std::nullopt, locale);
        QStringList shown;
        for (const WeatherHourCell& cell : view.hours)
            shown.append(cell.time);
        QCOMPARE(shown, times);
        // The first cell shown is entry 1 of the snapshot, hence 5.5 + 1 = 6.5 degrees.
        QCOMPARE(view.hours.first().temperature, WeatherUnits::temperature(6.5, locale));
        // Cell 3 is 19:00, the entry with the 35 % chance and therefore the rain symbol.
        QCOMPARE(view.hours[3].symbol, QStringLiteral("weather-showers-symbolic"));
    }

    void days() {
        const WeatherPresentation view = present(snapshot(), std::nullopt, american);
        QCOMPARE(view.days.size(), 3);
        QCOMPARE(view.days[0].weekday, QStringLiteral("Tue"));
        QCOMPARE(view.days[2].weekday, QStringLiteral("Thu"));
        QCOMPARE(view.days[1].low, QStringLiteral("50°"));
        QCOMPARE(view.days[1].rangeLabel, QStringLiteral("Low 50°, high 68°"));
        // Bars are placed on the span of all the days: the low of 10 sits at (10 - 0) / 30 and the
        // width is (20 - 10) / 30. The American locale changes the labels but not these fractions.
        QCOMPARE(view.days[1].start, 1.0 / 3);
        QCOMPARE(view.days[1].width, 1.0 / 3);
        // The last day holds both the lowest and the highest value, so its bar fills the span.
        QCOMPARE(view.days[2].start, 0.0);
        QCOMPARE(view.days[2].width, 1.0);
    }

    void rain_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QList<int>>("chances");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("chance");
        QTest::newRow("35 % at 19:00")
            << german << QList<int>{0, 0, 0, 0, 35, 0, 0} << "Rain from 19:00"
            << "35%";
        QTest::newRow("AM/PM") << american << QList<int>{0, 0, 0, 0, 35, 0, 0}
                               << "Rain from 7:00 PM"
                               << "35%";
        // The rainy hour before now does not count.
        QTest::newRow("only before now") << german << QList<int>{80, 0, 0, 0, 0, 0, 0} << ""
                                         << "";
    }
    void rain() {
        QFETCH(QLocale, locale);
        QFETCH(QList<int>, chances);
        QFETCH(QString, from);
        QFETCH(QString, chance);
        const WeatherPresentation view = present(snapshot(chances), std::nullopt, locale);
        // An empty "from" column stands for no rain entry at all.
        QCOMPARE(view.rain.has_value(), !from.isEmpty());
        if (view.rain) {
            QCOMPARE(view.rain->from, from);
            QCOMPARE(view.rain->chance, chance);
            // The fraction is fixed here and not a column, so a new row that expects rain must use
            // a 35 % chance.
            QCOMPARE(view.rain->fraction, 0.35);
        }
    }

    void status_data() {
        QTest::addColumn<bool>("hasSnapshot");
        QTest::addColumn<std::optional<WeatherFailure>>("failure");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<bool>("content");
        QTest::addColumn<bool>("attribution");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("age");
        const QString named = QStringLiteral("Weather · Amsterdam");
        const std::optional<WeatherFailure> none;
        // With neither data nor a reported failure, the banner still falls back to the unavailable
        // message.
        QTest::newRow("nothing yet")
            << false << none << "Weather unavailable" << false << true << named << "";
        // While a snapshot can be shown, an unavailable failure leaves the banner empty and is
        // noted after the age instead.
        QTest::newRow("couldn't refresh")
            << true << std::optional(WeatherFailure::unavailable) << "" << true << true << named
            << "Updated 5 min ago · couldn't refresh";
        // Here the banner and the cached content appear together, and the age carries no refresh
        // note.
        QTest::newRow("undecided over the cache")
            << true << std::optional(WeatherFailure::locationUndecided)
            << WeatherFailures::message(WeatherFailure::locationUndecided) << true << true << named
            << "Updated 5 min ago";
        // The place name leaves the title as well, along with the attribution and the age.
        QTest::newRow("location off hides even the cache")
            << true << std::optional(WeatherFailure::locationOff)
            << WeatherFailures::message(WeatherFailure::locationOff) << false << false << "Weather"
            << "";
    }
    void status() {
        QFETCH(bool, hasSnapshot);
        QFETCH(std::optional<WeatherFailure>, failure);
        QFETCH(QString, banner);
        QFETCH(bool, content);
        QFETCH(bool, attribution);
        QFETCH(QString, title);
        QFETCH(QString, age);
        const WeatherPresentation view =
            present(hasSnapshot ? std::optional(snapshot()) : std::nullopt, failure);
        QCOMPARE(view.banner, banner);
        QCOMPARE(view.showsContent, content);
        QCOMPARE(view.showsAttribution, attribution);
        QCOMPARE(view.title, title);
        QCOMPARE(view.age, age);
    }

    // An empty place name must drop the separator too, not leave "Weather · " behind.
    void titleWithoutPlace() {
        QCOMPARE(
            WeatherPresentation::make(std::nullopt, std::nullopt, "", now, local, british).title,
            QStringLiteral("Weather"));
    }
};

QTEST_GUILESS_MAIN(WeatherPresentationTest)
#include "tst_weatherpresentation.moc"
