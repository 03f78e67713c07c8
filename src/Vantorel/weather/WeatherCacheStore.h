#pragma once

#include "WeatherCache.h"

#include <optional>

// Where the last good snapshot survives a restart. Called on the weather client's own thread, one
// call at a time.
class WeatherCacheStore {
public:
    virtual ~WeatherCacheStore() = default;
    // None for a missing, oversized, damaged or foreign file.
    virtual std::optional<WeatherCache> read() = 0;
    // Replaces the stored cache atomically; a failure keeps the previous one and is not reported.
    virtual void write(const WeatherCache& cache) = 0;
};
