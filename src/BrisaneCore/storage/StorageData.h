#pragma once

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

// One mounted volume as the storage reader found it, before the list is chosen.
struct VolumeCandidate {
    QString id;
    QString name;
    bool startup = false;
    bool system = false;
    bool hidden = false;
    bool local = false;

    // The volumes listed, in display order: the first startup volume, then every other volume
    // that is neither system nor hidden and is local (or any, when `network`), each id once.
    static QList<VolumeCandidate> visible(const QList<VolumeCandidate>& candidates, bool network);

    bool operator==(const VolumeCandidate&) const = default;
};

// Texts and fractions of the Storage module's lines.
namespace StorageFormat {

QString diskRate(std::optional<double> rate, bool initial, bool available,
                 const QLocale& locale = QLocale());
QString backupPhase(const std::optional<QString>& phase, std::optional<double> fraction,
                    const QLocale& locale = QLocale());
// "245 GB free of 995 GB": decimal units without fraction digits, each amount in MB while it
// rounds to less than 1 GB.
QString capacity(std::optional<qint64> free, std::optional<qint64> total,
                 const QLocale& locale = QLocale());
// Used share of the volume, 0...1 in steps of 1/512.
double used(std::optional<qint64> free, std::optional<qint64> total);

} // namespace StorageFormat

// The Time Machine state read from the backup tool's "status -X" and "destinationinfo -X"
// property lists.
struct TimeMachineReading {
    enum class State { unavailable, notConfigured, idle, running };

    State state = State::unavailable;
    std::optional<QString> destination;
    std::optional<QString> phase;
    std::optional<double> fraction;
    std::optional<quint64> copied;
    std::optional<quint64> total;

    TimeMachineReading() = default;
    explicit TimeMachineReading(State state)
        : state(state) {}

    // Never fails: unusable output gives `unavailable` or absent fields.
    static TimeMachineReading parse(const std::optional<QByteArray>& status,
                                    const std::optional<QByteArray>& destinations);

    bool operator==(const TimeMachineReading&) const = default;
};
