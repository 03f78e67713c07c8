#pragma once

#include "ScriptablePlayers.h"

#include <QDBusConnection>
#include <QList>
#include <QString>

// The scriptable players asked directly over MPRIS. Every call has a time limit.
namespace PlayerScripts {

// The scriptable players that own their bus names now, in the fixed order.
QList<QString> running(const QDBusConnection& bus);

// One player's answer, read with blocking calls: meant for a worker thread.
ScriptablePlayers::Answer read(const QDBusConnection& bus, const QString& player);

// Asks the player to perform an adapter command (2, 4 or 5) without waiting; `done` runs on
// `context`'s thread once the player answered or the time limit passed.
void command(const QDBusConnection& bus, const QString& player, int command, QObject* context,
             std::function<void()> done);

} // namespace PlayerScripts
