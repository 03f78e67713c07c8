#pragma once

#include "Clock.h"

#include <QList>
#include <QObject>

#include <functional>
#include <map>
#include <memory>

// Collects the producers' view updates and applies them together, at most once per 20 ms window,
// so the views are invalidated once per frame and a fast producer only ever shows its newest
// batch. Main thread only.
class FramePublication : public QObject {
    Q_OBJECT

public:
    enum class Source { stats, storage, progress };
    using Update = std::function<void()>;

    static constexpr int windowMilliseconds = 20;

    FramePublication(Clock& clock, std::function<void(const QList<Update>&)> apply,
                     QObject* parent = nullptr);

    // Replaces the source's pending update; the first one since the last flush opens the window.
    void enqueue(Source source, Update update);
    // Applies everything pending now and closes the window.
    void flush();
    // Drops the source's pending update; an open window stays open.
    void remove(Source source);
    // Closes the window and drops every pending update.
    void cancel();

private:
    Clock& m_clock;
    std::function<void(const QList<Update>&)> m_apply;
    std::map<Source, Update> m_pending;
    // The open window; owned here, so a flush can never outlive the publication.
    std::unique_ptr<ClockTimer> m_window;
};
