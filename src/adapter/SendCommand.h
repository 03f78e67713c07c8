#pragma once

#include <QDBusConnection>
#include <QString>

// Makes the current player perform an adapter command. The result is empty on success, else the
// one line that says why not.
QString sendCommand(const QDBusConnection& bus, int command);
