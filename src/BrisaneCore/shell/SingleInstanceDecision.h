#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

// Which running copy of the program owns the panel.
namespace SingleInstanceDecision {
// `peers` are process identifiers ordered oldest first. Returns the identifier of the instance
// that owns the panel, or none when `current` should own it. Identifiers of 0 or below are skipped.
std::optional<qint32> existing(qint32 current, const QList<qint32>& peers);

// The start time (clock ticks since boot) from the text of /proc/PID/stat. The command name in
// parentheses may itself hold spaces and parentheses, so fields are counted after the last ')'.
std::optional<quint64> startTime(QByteArrayView procStat);

// The graphical session a process runs in, from the text of /proc/PID/environ (NUL-separated
// NAME=value entries): its X display and its session bus. Processes are peers only within one
// session, so each session has its own instance and a summon relayed on the bus reaches it. The
// display is taken without its screen number, so ":1" and "unix:1.0" are one session.
QByteArray session(QByteArrayView environment);
} // namespace SingleInstanceDecision
