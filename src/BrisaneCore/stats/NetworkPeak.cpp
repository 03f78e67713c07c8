/*
 * Keeps the latest readings in a ring of sixty slots and reports the largest one under sixty
 * seconds old, so entries lapse by age as well as by overwriting.
 */
#include "NetworkPeak.h"

#include <cmath>

// A zero, negative, NaN or infinite floor becomes 1,000,000, keeping scale() above zero.
NetworkPeak::NetworkPeak(double floor)
    : m_floor(floor > 0 && std::isfinite(floor) ? floor : 1'000'000) {}

void NetworkPeak::reset() {
    m_storage.fill(std::nullopt);
    m_next = 0;
    m_count = 0;
}

void NetworkPeak::append(const std::optional<ByteRate>& rate, double time) {
    const auto usable = [](double value) { return std::isfinite(value) && value >= 0; };
    if (!rate || !std::isfinite(time) || !usable(rate->down) || !usable(rate->up)) {
        reset();
        return;
    }
    m_storage[m_next] = Entry{time, std::max(rate->down, rate->up)};
    m_next = (m_next + 1) % slotCount;
    m_count = std::min(m_count + 1, slotCount);
}

double NetworkPeak::scale(double now) const {
    double scale = m_floor;
    for (const std::optional<Entry>& entry : m_storage) {
        // Exactly 60 seconds old is already out.
        if (entry && entry->time <= now && now - entry->time < 60)
            scale = std::max(scale, entry->peak);
    }
    return scale;
}
