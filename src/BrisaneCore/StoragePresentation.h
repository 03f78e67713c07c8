#pragma once

#include <QList>
#include <QString>

#include <optional>

// One row of the volume list.
struct VolumePresentation {
    QString id;
    QString name;
    QString capacity;
    double used = 0; // 0...1 in steps of 1/512

    bool operator==(const VolumePresentation&) const = default;
};

// Everything the Storage module shows for one tick; the default is what it shows without
// readings.
struct StoragePresentation {
    QList<VolumePresentation> volumes;
    QString read = QStringLiteral("—");
    QString write = QStringLiteral("—");
    QList<double> bar{0, 0};
    QString backup = QStringLiteral("Unavailable");
    QString destination;
    std::optional<double> progress;
    QString bytes;

    bool operator==(const StoragePresentation&) const = default;
};
