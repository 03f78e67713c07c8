/*
 * Settles ownership from an ordered peer list and extracts one number from stat text; the two
 * functions share no state.
 */
#include "SingleInstanceDecision.h"

std::optional<qint32> SingleInstanceDecision::existing(qint32 current, const QList<qint32>& peers) {
    for (const qint32 peer : peers) {
        if (peer <= 0)
            continue;
        // Reaching `current` first means no older valid peer exists: with peers {0, 40, 70}, 70
        // yields 40 and 40 yields none.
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
    // The list starts at field 3, so field 22 sits at index 19.
    constexpr qsizetype startTimeIndex = 22 - 3;
    if (fields.size() <= startTimeIndex)
        return std::nullopt;
    bool ok = false;
    const quint64 value = fields.at(startTimeIndex).toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}
