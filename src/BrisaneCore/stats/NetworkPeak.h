#pragma once

#include "StatMath.h"

#include <array>
#include <optional>

// The busiest second of the last minute, in either direction, never below a floor: it scales
// the rate bars.
class NetworkPeak {
public:
    struct Entry {
        double time;
        double peak;
        bool operator==(const Entry&) const = default;
    };

    explicit NetworkPeak(double floor);

    void reset();
    // An absent or unusable rate clears the history, so a gap in the readings starts afresh.
    void append(const std::optional<ByteRate>& rate, double time);
    double scale(double now) const;
    int count() const { return m_count; }
    double floor() const { return m_floor; }

private:
    static constexpr int slotCount = 60;
    std::array<std::optional<Entry>, slotCount> m_storage;
    int m_next = 0;
    int m_count = 0;
    double m_floor;
};
