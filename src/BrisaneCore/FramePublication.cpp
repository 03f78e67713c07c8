#include "FramePublication.h"

FramePublication::FramePublication(std::function<void(const QList<Update>&)> apply, QObject* parent)
    : QObject(parent)
    , m_apply(std::move(apply)) {
    m_window.setSingleShot(true);
    m_window.setTimerType(Qt::PreciseTimer);
    m_window.setInterval(windowMilliseconds);
    // The timer is owned by this object, so a flush can never outlive the publication.
    connect(&m_window, &QTimer::timeout, this, &FramePublication::flush);
}

void FramePublication::enqueue(Source source, Update update) {
    m_pending[source] = std::move(update);
    if (!m_window.isActive())
        m_window.start();
}

void FramePublication::flush() {
    // Closed before applying, so an update that enqueues again opens a new window.
    m_window.stop();
    std::map<Source, Update> pending = std::exchange(m_pending, {});
    if (pending.empty())
        return;
    QList<Update> updates;
    updates.reserve(qsizetype(pending.size()));
    for (auto& [source, update] : pending)
        updates.append(std::move(update));
    m_apply(updates);
}

void FramePublication::remove(Source source) {
    m_pending.erase(source);
}

void FramePublication::cancel() {
    m_window.stop();
    m_pending.clear();
}
