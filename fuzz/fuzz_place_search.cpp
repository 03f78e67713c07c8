#include "FuzzCheck.h"
#include "OpenMeteo.h"
#include "WeatherCoordinate.h"

// Every match offered has a name and a coordinate the weather can be asked for.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto matches = OpenMeteo::places(fuzzInput(data, size));
    for (const OpenMeteo::PlaceMatch& match : matches.value_or(QList<OpenMeteo::PlaceMatch>())) {
        FUZZ_REQUIRE(!match.name.isEmpty() && match.name == match.name.trimmed());
        FUZZ_REQUIRE(WeatherCoordinate::make(match.latitude, match.longitude).has_value());
    }
    return 0;
}
