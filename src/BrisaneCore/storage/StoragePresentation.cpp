/*
 * Turns one tick's storage readings into display texts and bar fractions. The constructor copies
 * the volume rows already formatted by `volumeRows`, so ticks between space measurements need no
 * reformatting.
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
    const std::optional<ByteRate>& rate = readings.rate;
    read = StorageFormat::diskRate(rate ? std::optional<double>(rate->down) : std::nullopt,
                                   readings.initial, readings.countersAvailable, locale);
    write = StorageFormat::diskRate(rate ? std::optional<double>(rate->up) : std::nullopt,
                                    readings.initial, readings.countersAvailable, locale);
    // Without a rate the bar keeps its two default zeros. Reads come first, then writes, both
    // against one scale: 50 at a scale of 200 is a quarter.
    if (rate)
        bar = {steppedFraction(rate->down / readings.scale),
               steppedFraction(rate->up / readings.scale)};

    const BackupReading& reading = readings.backup;
    backup = BackupFormat::status(reading, readings.now, readings.zone, locale);
    destination = BackupFormat::destination(reading);
    bytes = BackupFormat::bytes(reading, locale);
    // A fraction read outside a running backup is ignored, leaving the progress absent.
    if (reading.state == BackupReading::State::running && reading.fraction)
        progress = steppedFraction(*reading.fraction);
}
