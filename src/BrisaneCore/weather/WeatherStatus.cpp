/*
 * Turns the state of the weather fetch into the two texts shown around it, from the arguments
 * alone. With a cache, an unavailable failure shows no banner; the suffix of the age line tells it
 * instead.
 */
#include "WeatherStatus.h"

std::optional<QString> WeatherStatus::banner(std::optional<WeatherFailure> failure, bool hasCache) {
    // No failure and no cache still gives a banner, worded as unavailable.
    if (!failure)
        return hasCache ? std::nullopt
                        : std::optional(WeatherFailures::message(WeatherFailure::unavailable));
    if (*failure == WeatherFailure::unavailable && hasCache)
        return std::nullopt;
    return WeatherFailures::message(*failure);
}

QString WeatherStatus::age(const QDateTime& fetchedAt, const QDateTime& now,
                           std::optional<WeatherFailure> failure, const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    // Integer division truncates toward zero, so a fetch time in the future reads as just now.
    const qint64 minutes = fetchedAt.msecsTo(now) / 60000;
    QString text;
    // Hours truncate as well: 59 minutes stays in minutes, while 60 and 119 both read 1 hr.
    if (minutes <= 0)
        text = QStringLiteral("Updated just now");
    else if (minutes <= 59)
        text = QStringLiteral("Updated %1 min ago").arg(plain.toString(minutes));
    else
        text = QStringLiteral("Updated %1 hr ago").arg(plain.toString(minutes / 60));
    if (failure == WeatherFailure::unavailable)
        text += QStringLiteral(" · couldn't refresh");
    return text;
}
