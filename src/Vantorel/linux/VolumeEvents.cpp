/*
 * Waits in the event loop on two descriptors, one for the mount table and one for the folder of
 * label links, and passes their activity on as signals. The two halves are independent: when one
 * cannot be set up, its descriptor stays -1, its notifier stays null and the other still works.
 */
#include "VolumeEvents.h"

#include "Logging.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

VolumeEvents::VolumeEvents(const KernelRoots& roots, QObject* parent)
    : VolumeEventSource(parent) {
    // Reading the table always succeeds; only the urgent-data condition signals a change, and
    // the kernel reports it once per change to each open description.
    const QByteArray table = QFile::encodeName(roots.proc + QStringLiteral("/self/mountinfo"));
    m_mountTable = ::open(table.constData(), O_RDONLY | O_CLOEXEC);
    if (m_mountTable >= 0) {
        m_mountNotifier = new QSocketNotifier(m_mountTable, QSocketNotifier::Exception, this);
        connect(m_mountNotifier, &QSocketNotifier::activated, this, &VolumeEvents::mountsChanged);
    } else {
        qCWarning(logStorage) << "cannot watch the mount table:" << strerror(errno);
    }

    const QByteArray labels = QFile::encodeName(roots.dev + QStringLiteral("/disk/by-label"));
    // The handler below reads until nothing is left; on a blocking descriptor its last read would
    // stall the event loop.
    m_labels = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_labels < 0)
        return;
    if (::inotify_add_watch(m_labels, labels.constData(),
                            IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO) < 0) {
        ::close(m_labels);
        m_labels = -1;
        return;
    }
    m_labelNotifier = new QSocketNotifier(m_labels, QSocketNotifier::Read, this);
    connect(m_labelNotifier, &QSocketNotifier::activated, this, [this] {
        // One signal for however many link changes one relabelling made.
        alignas(inotify_event) char buffer[4096];
        // The contents do not matter, but events left in the queue would make the notifier fire
        // again at once.
        while (::read(m_labels, buffer, sizeof buffer) > 0) {
        }
        emit namesChanged();
    });
}

VolumeEvents::~VolumeEvents() {
    // The notifiers go before their descriptors are closed, so the event loop does not watch a
    // closed or reused number. As children they would otherwise be deleted only after this body.
    delete m_mountNotifier;
    delete m_labelNotifier;
    if (m_mountTable >= 0)
        ::close(m_mountTable);
    if (m_labels >= 0)
        ::close(m_labels);
}
