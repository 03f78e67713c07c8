/*
 * Sends D-Bus calls without blocking and unwraps the values that come back. The unwrapping
 * recurses through variants, maps and arrays, so nested properties end up as QVariantMap and
 * QVariantList.
 */
#include "BusCalls.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

void callAsync(const QDBusConnection& bus, const QDBusMessage& call, int timeoutMs,
               QObject* context, std::function<void(const QDBusMessage&)> done) {
    // The watcher is a child of the context, so a context destroyed early takes the pending answer
    // with it and done never runs.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, done = std::move(done)] {
                         watcher->deleteLater();
                         done(watcher->reply());
                     });
}

QVariant plainValue(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return plainValue(value.value<QDBusVariant>().variant());
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    // Containers that arrive undecoded come as a QDBusArgument; any other type is returned
    // unchanged.
    if (value.metaType() != QMetaType::fromType<QDBusArgument>())
        return value;
    const QDBusArgument argument = value.value<QDBusArgument>();
    switch (argument.currentType()) {
    case QDBusArgument::MapType: {
        QVariantMap map;
        argument.beginMap();
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            // Reading advances the argument, so the key must be taken before its value. Keys
            // become strings, and a repeated key keeps the later value.
            const QString key = plainValue(argument.asVariant()).toString();
            map.insert(key, plainValue(argument.asVariant()));
            argument.endMapEntry();
        }
        argument.endMap();
        return map;
    }
    case QDBusArgument::ArrayType: {
        QVariantList list;
        argument.beginArray();
        while (!argument.atEnd())
            list.append(plainValue(argument.asVariant()));
        argument.endArray();
        return list;
    }
    default:
        return argument.asVariant();
    }
}

// Anything that does not unwrap to a map gives an empty map.
QVariantMap plainProperties(const QVariant& argument) {
    return plainValue(argument).toMap();
}
