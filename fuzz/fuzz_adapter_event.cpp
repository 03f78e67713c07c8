#include "FuzzCheck.h"
#include "NowPlayingState.h"

#include <cmath>

// A decoded event never carries a non-finite time, and its position stays within the track at
// any later instant.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr double now = 1'800'000'000;
    const std::optional<NowPlayingEvent> event =
        NowPlayingEvent::decode(fuzzInput(data, size).toByteArray(), now);
    if (!event)
        return 0;
    const NowPlayingTrack& track = event->payload;
    FUZZ_REQUIRE(std::isfinite(track.duration) && std::isfinite(track.elapsed) &&
                 std::isfinite(track.rate) && std::isfinite(track.timestamp));
    for (const double at : {now, now + 1, now + 86'400.5, track.timestamp + 1e12}) {
        const double position = track.position(at);
        FUZZ_REQUIRE(std::isfinite(position) && position >= 0 &&
                     position <= std::max(track.duration, 0.0));
    }
    NowPlayingState state;
    state.update(track, now);
    state.isVisible(now + 31);
    return 0;
}
