/*
 * Computes the record's angle from the turning time of finished runs plus that of the current one.
 */
#include "RecordSpin.h"

#include <algorithm>
#include <cmath>

void RecordSpin::update(bool playing, bool motion, double now) {
    if (!motion) {
        *this = RecordSpin();
        return;
    }
    // A record first seen paused is stopped again below with zero time gathered, so its angle is
    // 0.
    if (!m_present) {
        m_present = true;
        m_running = true;
        m_turned = 0;
        m_since = now;
    }
    if (playing && !m_running) {
        m_running = true;
        m_since = now;
    } else if (!playing && m_running) {
        m_turned += now - m_since;
        m_running = false;
    }
}

double RecordSpin::angle(double now) const {
    if (!m_present)
        return 0;
    const double turned = m_turned + (m_running ? std::max(now - m_since, 0.0) : 0.0);
    const double turns = turned / turnSeconds;
    // 2.7 seconds is 1.5 turns, hence 180 degrees.
    return 360 * (turns - std::floor(turns));
}
