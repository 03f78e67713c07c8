#include "FuzzCheck.h"
#include "OpenMeteo.h"

// Every answer names a place, the fallback at least.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FUZZ_REQUIRE(!Nominatim::placeName(fuzzInput(data, size)).isEmpty());
    return 0;
}
