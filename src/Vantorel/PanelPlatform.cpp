#include "PanelPlatform.h"

#include <QTimer>

namespace {

class EventLoopTimer : public PanelTimer {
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

} // namespace

std::unique_ptr<PanelTimer> EventLoopClock::after(std::chrono::milliseconds delay,
                                                  std::function<void()> action) {
    return std::make_unique<EventLoopTimer>(delay, std::move(action));
}
