/*
 * Both setters store their value and then call apply(), which updates the spin and starts or ends
 * the chain of waits in frame(). The angle is computed from the shared clock whenever it is read.
 */
#include "RecordTurn.h"

#include "EventLoopClock.h"

namespace {

Clock*& sharedClock() {
    static EventLoopClock eventLoop;
    static Clock* clock = &eventLoop;
    return clock;
}

} // namespace

RecordTurn::RecordTurn(QObject* parent)
    : QObject(parent) {
    apply();
}

void RecordTurn::setClock(Clock& clock) {
    sharedClock() = &clock;
}

void RecordTurn::setPlaying(bool playing) {
    if (playing == m_playing)
        return;
    m_playing = playing;
    apply();
    emit playingChanged();
}

void RecordTurn::setMotion(bool motion) {
    if (motion == m_motion)
        return;
    m_motion = motion;
    apply();
    emit motionChanged();
}

double RecordTurn::angle() const {
    return m_spin.angle(sharedClock()->monotonicTime());
}

void RecordTurn::apply() {
    const bool wasRunning = m_spin.running();
    m_spin.update(m_playing, m_motion, sharedClock()->monotonicTime());
    emit angleChanged();
    // Only a change between running and standing touches the chain of frames.
    if (m_spin.running() == wasRunning)
        return;
    if (m_spin.running())
        frame();
    else
        m_next.reset();
    emit runningChanged();
}

void RecordTurn::frame() {
    // Integer division makes this 83 ms. The callback arms the next wait, so frames continue until
    // apply() resets m_next.
    m_next = sharedClock()->after(std::chrono::milliseconds(1000 / framesPerSecond), [this] {
        emit angleChanged();
        frame();
    });
}
