#pragma once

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
} // namespace SingleInstanceDecision
