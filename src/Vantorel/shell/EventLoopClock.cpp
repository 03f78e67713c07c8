/*
 * Reads time from the standard library's clocks and runs delayed actions on Qt's event loop. The
 * handle returned for an action owns its timer, so dropping it early cancels the action and the
 * caller must keep it until then. The thread that asks needs a running event loop.
 */
#include "EventLoopClock.h"

#include <QObject>
#include <QTimer>

namespace {

class EventLoopTimer : public ClockTimer {
public:
    EventLoopTimer(std::chrono::milliseconds delay, std::function<void()> action)
        : m_timer(new QTimer) {
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, std::move(action));
        m_timer->start(delay);
    }

    // The action often drops its own handle; the timer is still inside its timeout signal then,
    // so it goes later.
    ~EventLoopTimer() override {
        m_timer->stop();
        m_timer->disconnect();
        m_timer->deleteLater();
    }

private:
    QTimer* m_timer;
};

// Gives fractional seconds since the clock's epoch, so 1500 ms becomes 1.5.
template <class Source> double seconds() {
    return std::chrono::duration<double>(Source::now().time_since_epoch()).count();
}

} // namespace

double EventLoopClock::wallTime() const {
    return seconds<std::chrono::system_clock>();
}

// Counts from an unspecified start, so only the difference of two readings has a meaning.
double EventLoopClock::monotonicTime() const {
    return seconds<std::chrono::steady_clock>();
}

std::unique_ptr<ClockTimer> EventLoopClock::after(std::chrono::milliseconds delay,
                                                  std::function<void()> action) {
    return std::make_unique<EventLoopTimer>(delay, std::move(action));
}
