/*
 * Gives the wait to the next whole second: 12.25 gives 0.75, 12.0 gives 1.
 */
#include "SamplingCadence.h"

#include <algorithm>
#include <cmath>

double SamplingCadence::delay(double wallClockSeconds) {
    if (!std::isfinite(wallClockSeconds))
        return 1.0;
    return std::max(std::floor(wallClockSeconds) + 1.0 - wallClockSeconds, 0.001);
}
