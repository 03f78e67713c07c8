#pragma once

// The once-a-second producers tick just after each whole wall-clock second, so their updates fall
// into the same publication window.
namespace SamplingCadence {

// Seconds until the next whole wall-clock second after `wallClockSeconds`, at least 1 ms.
double delay(double wallClockSeconds);

} // namespace SamplingCadence
