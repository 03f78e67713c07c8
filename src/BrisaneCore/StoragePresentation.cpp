/*
 * Turns one set of storage readings into finished texts and bar fractions. The constructor writes
 * over the members' defaults only where a reading supports it, so a branch that assigns nothing
 * leaves the placeholder standing. Volume rows are built separately, in the order of the readings.
 */
#include "StoragePresentation.h"

QList<VolumePresentation> StoragePresentation::volumeRows(const QList<VolumeReading>& volumes,
                                                          const QLocale& locale) {
    QList<VolumePresentation> rows;
    for (const VolumeReading& volume : volumes)
        rows.append({volume.id, volume.name,
                     StorageFormat::capacity(volume.free, volume.total, locale),
                     StorageFormat::used(volume.free, volume.total)});
    return rows;
}

StoragePresentation::StoragePresentation(const StorageReadings& readings, const QLocale& locale)
    : volumes(readings.volumes) {
    // `down` carries the read rate and `up` the write rate. Without a rate the bar keeps its two
    // zeros, while `diskRate` still runs and chooses its text from the other two flags.
    const std::optional<ByteRate>& rate = readings.rate;
    read = StorageFormat::diskRate(rate ? std::optional<double>(rate->down) : std::nullopt,
                                   readings.initial, readings.countersAvailable, locale);
    write = StorageFormat::diskRate(rate ? std::optional<double>(rate->up) : std::nullopt,
                                    readings.initial, readings.countersAvailable, locale);
    if (rate)
        bar = {steppedFraction(rate->down / readings.scale),
               steppedFraction(rate->up / readings.scale)};

    const TimeMachineReading& reading = readings.backup;
    switch (reading.state) {
    case TimeMachineReading::State::unavailable:
        // Keeps the default text "Unavailable".
        break;
    case TimeMachineReading::State::notConfigured:
        backup = QStringLiteral("Time Machine not set up");
        break;
    case TimeMachineReading::State::idle:
        backup = QStringLiteral("Idle");
        break;
    case TimeMachineReading::State::running:
        backup = StorageFormat::backupPhase(reading.phase, reading.fraction, locale);
        if (reading.fraction)
            progress = steppedFraction(*reading.fraction);
        // The byte text needs both counts and a total other than zero; otherwise it stays empty,
        // even while the phase text is shown.
        if (reading.copied && reading.total && *reading.total != 0)
            bytes = StatFormat::bytes(double(*reading.copied), false, locale) +
                    QStringLiteral(" of ") +
                    StatFormat::bytes(double(*reading.total), false, locale);
        break;
    }
    // Set in every state, so a known destination is shown even when no backup runs.
    destination = reading.destination.value_or(QString());
}
