#pragma once

#include "LocationSource.h"
#include "WeatherCacheStore.h"

#include <functional>
#include <memory>

// What the weather needs from the machine besides the network.
struct WeatherSources {
    // The location service; empty, or returning null, when the machine has none.
    std::function<std::unique_ptr<LocationSource>()> location;
    // The cache file; null for none.
    std::unique_ptr<WeatherCacheStore> cache;
};
