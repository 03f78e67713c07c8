#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

enum class WeatherStyle { hoursAndDays, nowAndHours, glance };

// The style is stored under "weatherStyle" as its raw value. `Store` is any defaults store with
// `QJsonValue value(key)` and `setValue(key, QJsonValue)`.
namespace WeatherStyles {
inline const QString key = QStringLiteral("weatherStyle");

const QList<WeatherStyle>& allCases();
// The identifier, also the stored form.
QString rawValue(WeatherStyle style);
// Exact match, letter case included.
std::optional<WeatherStyle> fromRawValue(const QString& rawValue);
QString title(WeatherStyle style);
// A missing or unrecognised value gives hoursAndDays.
WeatherStyle saved(const std::optional<QString>& stored);

template <class Store> WeatherStyle load(const Store& defaults) {
    const QJsonValue value = defaults.value(key);
    return saved(value.isString() ? std::optional<QString>(value.toString()) : std::nullopt);
}
template <class Store> void save(WeatherStyle style, Store& defaults) {
    defaults.setValue(key, QJsonValue(rawValue(style)));
}
} // namespace WeatherStyles
