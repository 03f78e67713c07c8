/*
 * Works on text and numbers handed in: startTime() and session() parse process data, and
 * existing() picks the owner from an ordered peer list.
 */
#include "SingleInstanceDecision.h"

#include "TextFields.h"

namespace {
QByteArray variable(QByteArrayView environment, QByteArrayView name) {
    for (const QByteArray& entry : environment.toByteArray().split('\0')) {
        // The size check keeps at() inside the entry, and the '=' check stops DISPLAY from
        // matching a longer name that begins with it.
        if (entry.size() > name.size() && entry.startsWith(name) && entry.at(name.size()) == '=')
            return entry.sliced(name.size() + 1);
    }
    return {};
}

// host:display.screen, where a host of "unix" or none is the local machine.
QByteArray displayWithoutScreen(QByteArray display) {
    const qsizetype colon = display.lastIndexOf(':');
    if (colon < 0)
        return display;
    // The search starts at the colon, so dots in a host name stay: "host.lan:1.0" becomes
    // "host.lan:1".
    const qsizetype dot = display.indexOf('.', colon);
    if (dot >= 0)
        display.truncate(dot);
    if (display.startsWith("unix:"))
        display.remove(0, 4);
    return display;
}
} // namespace

std::optional<qint32> SingleInstanceDecision::existing(qint32 current, const QList<qint32>& peers) {
    for (const qint32 peer : peers) {
        if (peer <= 0)
            continue;
        // Peers come oldest first, so meeting `current` before another valid peer means that it is
        // the oldest.
        if (peer == current)
            return std::nullopt;
        return peer;
    }
    return std::nullopt;
}

std::optional<quint64> SingleInstanceDecision::startTime(QByteArrayView procStat) {
    const qsizetype close = procStat.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    // After "pid (comm)" come the state (field 3) and the rest; start time is field 22.
    const QList<QByteArray> fields =
        procStat.sliced(close + 1).toByteArray().simplified().split(' ');
    // The state, field 3, has index 0 here, which puts field 22 at index 19.
    constexpr qsizetype startTimeIndex = 22 - 3;
    if (fields.size() <= startTimeIndex)
        return std::nullopt;
    return TextFields::decimal(fields.at(startTimeIndex));
}

QByteArray SingleInstanceDecision::session(QByteArrayView environment) {
    return displayWithoutScreen(variable(environment, "DISPLAY")) + '\n' +
           variable(environment, "DBUS_SESSION_BUS_ADDRESS");
}
