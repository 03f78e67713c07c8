#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The four presentations of the Now Playing module, in the order Settings offers them.
enum class NowPlayingStyle { compact, artworkFirst, oneLine, turntable };

namespace NowPlayingStyles {

inline const QString key = QStringLiteral("nowPlayingStyle");

const QList<NowPlayingStyle>& allCases();
// Also the style's id and its stored form.
QString rawValue(NowPlayingStyle style);
QString id(NowPlayingStyle style);
// Exact match, letter case included.
std::optional<NowPlayingStyle> fromRawValue(const QString& rawValue);
// The title shown in Settings.
QString title(NowPlayingStyle style);
// The stored setting: absent or not one of the four raw values reads as compact.
NowPlayingStyle saved(const std::optional<QString>& rawValue);

// `Store` is any defaults store with `QJsonValue value(key)` and `setValue(key, QJsonValue)`.
// A stored value that is not a string reads as compact.
template <class Store> NowPlayingStyle load(const Store& defaults) {
    const QJsonValue value = defaults.value(key);
    return saved(value.isString() ? std::optional<QString>(value.toString()) : std::nullopt);
}
template <class Store> void save(NowPlayingStyle style, Store& defaults) {
    defaults.setValue(key, QJsonValue(rawValue(style)));
}

} // namespace NowPlayingStyles
