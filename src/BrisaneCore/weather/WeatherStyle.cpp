/*
 * Keeps identifier and title of each weather style in one table, which the functions below read,
 * so the stored form and the lookup cannot drift apart.
 */
#include "WeatherStyle.h"

#include "RawValues.h"

namespace {

constexpr auto weatherStyles = rawValues<TitledRawValue<WeatherStyle>>({
    {WeatherStyle::hoursAndDays, "hoursAndDays", "Hours + days"},
    {WeatherStyle::nowAndHours, "nowAndHours", "Now + hours"},
    {WeatherStyle::glance, "glance", "Glance"},
});

} // namespace

const QList<WeatherStyle>& WeatherStyles::allCases() {
    static const QList<WeatherStyle> cases = weatherStyles.cases();
    return cases;
}

QString WeatherStyles::rawValue(WeatherStyle style) {
    return weatherStyles.id(style);
}

std::optional<WeatherStyle> WeatherStyles::fromRawValue(const QString& rawValue) {
    return weatherStyles.from(rawValue);
}

QString WeatherStyles::title(WeatherStyle style) {
    // Titles are read as Latin-1, so a character outside it would come out garbled.
    return QString::fromLatin1(weatherStyles[style].title);
}

// Callers cannot tell a fallback from a stored hoursAndDays.
WeatherStyle WeatherStyles::saved(const std::optional<QString>& stored) {
    if (!stored)
        return WeatherStyle::hoursAndDays;
    return fromRawValue(*stored).value_or(WeatherStyle::hoursAndDays);
}
