#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

#include <functional>

// Object path and interfaces of every MPRIS player.
namespace Mpris {
inline const QString path = QStringLiteral("/org/mpris/MediaPlayer2");
inline const QString rootInterface = QStringLiteral("org.mpris.MediaPlayer2");
inline const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
inline const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
} // namespace Mpris

// Calls without waiting: `done` receives the reply, or an error once `timeoutMs` has passed, so a
// peer that never answers holds up nothing but its own call.
void callAsync(const QDBusConnection& bus, const QDBusMessage& call, int timeoutMs,
               QObject* context, std::function<void(const QDBusMessage&)> done);

// A D-Bus value with its variants, object paths and containers turned into plain Qt values.
QVariant plainValue(const QVariant& value);

// The a{sv} of a properties reply or signal as plain values.
QVariantMap plainProperties(const QVariant& argument);
