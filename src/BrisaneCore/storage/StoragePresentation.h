#pragma once

#include "BackupReading.h"
#include "CellTable.h"
#include "StatMath.h"
#include "StorageData.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

// One listed volume as measured; free or total is absent when it could not be read.
struct VolumeReading {
    QString id;
    QString name;
    std::optional<qint64> free;
    std::optional<qint64> total;

    bool operator==(const VolumeReading&) const = default;
};

// One row of the volume list.
struct VolumePresentation {
    QString id;
    QString name;
    QString capacity;
    double used = 0; // 0...1 in steps of 1/512

    bool operator==(const VolumePresentation&) const = default;
};

// What the storage reader gathered for one tick.
struct StorageReadings {
    // Formatted when the spaces are measured (every 30 s), not on every tick.
    QList<VolumePresentation> volumes;
    std::optional<ByteRate> rate; // reads as `down`, writes as `up`, in bytes per second
    bool initial = false;         // no disk sample came before this one
    bool countersAvailable = false;
    double scale = 1; // the rate in bytes per second that fills a bar
    BackupReading backup;
    qint64 now = 0; // seconds since the epoch, for how long ago the last backup was
    QTimeZone zone = QTimeZone::utc(); // whose calendar "Today" and "Yesterday" follow
};

// The Storage module's cells, rows as CellTable.h reads them. An empty backup status line hides
// the backup block; the progress is 0...1 in steps of 1/512.
#define STORAGE_CELLS(CELL)                                                                        \
    CELL(QList<VolumePresentation>, volumes, volumes)                                              \
    CELL(QString, read, read, QStringLiteral("—"))                                                 \
    CELL(QString, write, write, QStringLiteral("—"))                                               \
    CELL(QList<double>, bar, bar, 0, 0)                                                            \
    CELL(QString, backup, backup)                                                                  \
    CELL(QString, destination, destination)                                                        \
    CELL(std::optional<double>, progress, progress)                                                \
    CELL(QString, bytes, bytes)

// Everything the Storage module shows for one tick; the default is what it shows without
// readings.
struct StoragePresentation {
    STORAGE_CELLS(DISPLAY_CELL_FIELD)

    StoragePresentation() = default;
    // The rows of the volume list for the measured volumes.
    static QList<VolumePresentation> volumeRows(const QList<VolumeReading>& volumes,
                                                const QLocale& locale = QLocale());
    explicit StoragePresentation(const StorageReadings& readings,
                                 const QLocale& locale = QLocale());

    bool operator==(const StoragePresentation&) const = default;
};
