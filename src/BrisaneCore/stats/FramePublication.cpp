/*
 * Batches view updates: enqueue keeps one per source and starts the timer, and flush, called by
 * that timer or directly, hands the batch to the callback in the order Source declares its values.
 */
#include "FramePublication.h"

FramePublication::FramePublication(Clock& clock, std::function<void(const QList<Update>&)> apply,
                                   QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_apply(std::move(apply)) {}

void FramePublication::enqueue(Source source, Update update) {
    m_pending[source] = std::move(update);
    if (!m_window)
        m_window =
            m_clock.after(std::chrono::milliseconds(windowMilliseconds), [this] { flush(); });
}

void FramePublication::flush() {
    // Closed before applying, so an update that enqueues again opens a new window.
    m_window.reset();
    std::map<Source, Update> pending = std::exchange(m_pending, {});
    // remove can empty the map while the window stays open, so a flush may find nothing to apply.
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
    m_window.reset();
    m_pending.clear();
}
