#pragma once

// The turntable record's turn: running while the track plays, frozen at its angle while it is
// paused and resumed from there, absent (at rest, angle 0) when motion is reduced. Angles are
// degrees clockwise within [0, 360); instants are seconds on a monotonic clock.
class RecordSpin {
public:
    static constexpr double turnSeconds = 1.8;

    void update(bool playing, bool motion, double now);
    double angle(double now) const;
    bool running() const { return m_present && m_running; }

private:
    bool m_present = false;
    bool m_running = false;
    // Turning time gathered before the current run.
    double m_turned = 0;
    double m_since = 0;
};
