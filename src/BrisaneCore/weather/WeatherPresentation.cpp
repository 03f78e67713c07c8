/*
 * Builds the display texts of the weather module from a snapshot, the current failure and the
 * clock. The title, banner and visibility flags are settled first, and the remaining fields are
 * filled only when there is content to show. Selection of hours and rain works on absolute
 * instants; conversion to the user's calendar happens just before a time is formatted.
 */
#include "WeatherPresentation.h"

#include "ModulePreferences.h"
#include "WeatherStatus.h"

#include <cmath>

bool WeatherUnits::fahrenheit(const QLocale& locale) {
    // The UK's imperial system is a separate value in Qt, so it stays with Celsius.
    return locale.measurementSystem() == QLocale::ImperialUSSystem;
}

QString WeatherUnits::temperature(double celsius, const QLocale& locale) {
    // Converts before rounding: 21.6 °C becomes 70.88 and reads 71°, while rounding to 22 first
    // would give 71.6 and read 72°.
    const double value = fahrenheit(locale) ? celsius * 9 / 5 + 32 : celsius;
    // Whole degrees; a value that rounds to zero reads 0°, never -0°.
    return locale.toString(double(std::lround(value)), 'f', 0) + u'°';
}

namespace {

QString highLowText(const WeatherSnapshot& snapshot, const QLocale& locale) {
    if (snapshot.days.isEmpty())
        return {};
    const WeatherDay& first = snapshot.days.first();
    return QStringLiteral("H ") + WeatherUnits::temperature(first.high, locale) +
           QStringLiteral(" · L ") + WeatherUnits::temperature(first.low, locale);
}

bool twelveHours(const QLocale& locale) {
    // The locale's own short pattern decides: "h:mm AP" contains the marker letter, "HH:mm" does
    // not.
    return locale.timeFormat(QLocale::ShortFormat).contains(u'a', Qt::CaseInsensitive);
}

// The hour alone, with the AM/PM marker where the locale's times carry one: "3 PM", "15".
QString hourText(const QDateTime& time, const QLocale& locale) {
    // In Qt patterns "h" runs to 12 only when an AM/PM marker is present, so the two must stay
    // together.
    return locale.toString(time,
                           twelveHours(locale) ? QStringLiteral("h AP") : QStringLiteral("HH"));
}

// Hour and minute, without seconds: "3:00 PM", "15:00".
QString hourMinuteText(const QDateTime& time, const QLocale& locale) {
    return locale.toString(time, twelveHours(locale) ? QStringLiteral("h:mm AP")
                                                     : QStringLiteral("HH:mm"));
}

} // namespace

WeatherPresentation WeatherPresentation::make(const std::optional<WeatherSnapshot>& snapshot,
                                              std::optional<WeatherFailure> failure,
                                              const QString& locality, const QDateTime& now,
                                              const LocalTime& local, const QLocale& locale) {
    WeatherPresentation view;
    // An empty failure compares unequal, so no failure counts as location not being off.
    const bool locationOff = failure == WeatherFailure::locationOff;
    const QString module = ModuleKinds::title(ModuleKind::weather);
    view.title =
        locality.isEmpty() || locationOff ? module : module + QStringLiteral(" · ") + locality;
    view.banner = WeatherStatus::banner(failure, snapshot.has_value()).value_or(QString());
    view.showsAttribution = !locationOff;
    view.showsContent = !locationOff && snapshot.has_value();
    // The snapshot is dereferenced freely below, which relies on this return. Location off hides
    // even an existing snapshot, while other failures leave it visible under the banner.
    if (!view.showsContent)
        return view;

    const auto degrees = [&](double celsius) { return WeatherUnits::temperature(celsius, locale); };
    view.temperature = degrees(snapshot->temperature);
    view.conditionName = snapshot->condition.name;
    view.conditionSymbol = snapshot->condition.symbol;
    view.highLow = highLowText(*snapshot, locale);
    view.feelsLike = (view.highLow.isEmpty() ? QString() : view.highLow + QStringLiteral(" · ")) +
                     QStringLiteral("Feels like ") + degrees(snapshot->apparent);
    for (const WeatherHour& hour : snapshot->nextHours(now))
        view.hours.append(WeatherHourCell{hourText(local(hour.time), locale), hour.condition.symbol,
                                          hour.condition.name, degrees(hour.temperature)});
    for (const WeatherDay& day : snapshot->days) {
        // Each day is measured against the full list, so the bars share one axis and can be
        // compared.
        const WeatherDay::Range range = day.range(snapshot->days);
        view.days.append(WeatherDayRow{locale.toString(local(day.time), QStringLiteral("ddd")),
                                       day.condition.symbol, day.condition.name, degrees(day.low),
                                       degrees(day.high), range.start, range.width,
                                       QStringLiteral("Low ") + degrees(day.low) +
                                           QStringLiteral(", high ") + degrees(day.high)});
    }
    // Searches all later hours, so the rain line may name an hour beyond the five cells listed
    // above. A chance of 35 gives "35%" and the fraction 0.35.
    if (const std::optional<WeatherHour> rain = snapshot->rain(now))
        view.rain = WeatherRainLine{QStringLiteral("Rain from ") +
                                        hourMinuteText(local(rain->time), locale),
                                    QString::number(rain->rain) + u'%', rain->rain / 100.0};
    view.age = WeatherStatus::age(snapshot->fetchedAt, now, failure, locale);
    return view;
}
