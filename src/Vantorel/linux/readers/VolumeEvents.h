#pragma once

#include "PlatformLayer.h"

#include "KernelFiles.h"
#include "StorageSource.h"

#include <QStringList>

class QSocketNotifier;

// Tells when the mount table changes and when a volume's label changes. The kernel flags the
// mount table with an urgent-data event on every change; udev rewrites the links under
// /dev/disk/by-label when a label changes. That folder comes with the first labelled device and
// may go with the last (machines without udev have none): until it exists, the nearest existing
// folder above it is watched for it to appear. Main thread only.
class VolumeEvents : public VolumeEventSource {
    Q_OBJECT

public:
    explicit VolumeEvents(const KernelRoots& roots = {}, QObject* parent = nullptr);
    ~VolumeEvents() override;

private:
    // Watches the label folder, or the nearest folder above it that exists; true when it is the
    // label folder itself.
    bool watchLabels();
    void labelEvents();

    int m_mountTable = -1;
    int m_labels = -1;
    int m_watch = -1;
    int m_watched = -1;    // index in m_folders of the folder being watched
    QStringList m_folders; // the label folder, then each folder above it up to the dev root
    QSocketNotifier* m_mountNotifier = nullptr;
    QSocketNotifier* m_labelNotifier = nullptr;
};
