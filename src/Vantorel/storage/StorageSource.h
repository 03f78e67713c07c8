#pragma once

#include "StoragePresentation.h"

#include <QFuture>
#include <QObject>

#include <optional>

// What the storage loop asks of its reader. Every call runs on the reader's own executor and
// answers through the returned future. A call carrying a session other than the reader's
// current one does nothing and answers with its empty result (false, 60, none).
class StorageSource {
public:
    virtual ~StorageSource() = default;
    // Hands the reader to the loop with token `session` and clears what earlier loops read.
    virtual QFuture<void> claim(qint64 session) = 0;
    // Ends `session` when it is still the reader's, clearing its readings.
    virtual QFuture<void> release(qint64 session) = 0;
    // The mount table changed: true when the volumes listed with `networkVolumes` or the whole
    // disks differ from those the reader works with (and for a session not the reader's), so
    // mounts the list never shows leave the rates and the space refreshes alone.
    virtual QFuture<bool> checkMounts(bool networkVolumes, qint64 session) = 0;
    // The mounted volumes changed: rebuild the list and start the disk rates afresh.
    virtual QFuture<void> mountsChanged(qint64 session) = 0;
    // A volume was renamed: rebuild the list at the next space refresh.
    virtual QFuture<void> namesChanged(qint64 session) = 0;
    // True when the refresh completed.
    virtual QFuture<bool> refreshSpaces(bool networkVolumes, qint64 session) = 0;
    // Seconds until the next backup refresh is due.
    virtual QFuture<double> refreshBackup(qint64 session) = 0;
    virtual QFuture<std::optional<StoragePresentation>> sample(qint64 session) = 0;
};

// Tells when volumes are mounted or unmounted and when a volume's name changes. Main thread only.
class VolumeEventSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void mountsChanged();
    void namesChanged();
};
