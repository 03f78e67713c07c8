#pragma once

#include "PlatformLayer.h"

#include "KernelFiles.h"
#include "StorageSource.h"

class QSocketNotifier;

// Tells when volumes are mounted or unmounted and when a volume's label changes. The kernel
// flags the mount table with an urgent-data event on every change; udev rewrites the links
// under /dev/disk/by-label when a label changes (machines without udev have no such folder and
// get no rename events). Main thread only.
class VolumeEvents : public VolumeEventSource {
    Q_OBJECT

public:
    explicit VolumeEvents(const KernelRoots& roots = {}, QObject* parent = nullptr);
    ~VolumeEvents() override;

private:
    int m_mountTable = -1;
    int m_labels = -1;
    QSocketNotifier* m_mountNotifier = nullptr;
    QSocketNotifier* m_labelNotifier = nullptr;
};
