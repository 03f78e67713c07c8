#include "FuzzCheck.h"
#include "WeatherCache.h"

// A cache that decodes encodes to bytes that decode to the same cache.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<WeatherCache> cache = WeatherCache::decode(fuzzInput(data, size));
    if (!cache)
        return 0;
    FUZZ_REQUIRE(WeatherCache::decode(cache->encode()) == cache);
    return 0;
}
