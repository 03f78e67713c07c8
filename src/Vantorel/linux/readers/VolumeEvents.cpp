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
    : VolumeEventSource(parent)
    , m_folders{roots.dev + QStringLiteral("/disk/by-label"), roots.dev + QStringLiteral("/disk"),
                roots.dev} {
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

    m_labels = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_labels < 0 || (!watchLabels() && m_watch < 0)) {
        if (m_labels >= 0)
            ::close(m_labels);
        m_labels = -1;
        return;
    }
    m_labelNotifier = new QSocketNotifier(m_labels, QSocketNotifier::Read, this);
    connect(m_labelNotifier, &QSocketNotifier::activated, this, &VolumeEvents::labelEvents);
}

VolumeEvents::~VolumeEvents() {
    delete m_mountNotifier;
    delete m_labelNotifier;
    if (m_mountTable >= 0)
        ::close(m_mountTable);
    if (m_labels >= 0)
        ::close(m_labels);
}

bool VolumeEvents::watchLabels() {
    if (m_watch >= 0)
        ::inotify_rm_watch(m_labels, m_watch);
    m_watch = -1;
    for (int index = 0; index < m_folders.size(); ++index) {
        const QByteArray folder = QFile::encodeName(m_folders[index]);
        const uint32_t events = index == 0 ? IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO
                                           : IN_CREATE | IN_MOVED_TO;
        m_watch = ::inotify_add_watch(m_labels, folder.constData(),
                                      events | IN_ONLYDIR | IN_DELETE_SELF | IN_MOVE_SELF);
        if (m_watch >= 0) {
            m_watched = index;
            return index == 0;
        }
    }
    m_watched = -1;
    return false;
}

void VolumeEvents::labelEvents() {
    // One signal for however many link changes one relabelling made.
    alignas(inotify_event) char buffer[4096];
    bool moved = false;
    ssize_t got = 0;
    while ((got = ::read(m_labels, buffer, sizeof buffer)) > 0) {
        for (ssize_t offset = 0; offset < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // A folder above the labels changed, or the label folder itself went away.
            if (event->wd == m_watch && (m_watched > 0 || (event->mask & IN_IGNORED) ||
                                         (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF))))
                moved = true;
            offset += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    if (!moved) {
        emit namesChanged();
        return;
    }
    const bool wasLabels = m_watched == 0;
    // Labels that appeared or went with their folder are a change of names too.
    if (watchLabels() || wasLabels)
        emit namesChanged();
}
