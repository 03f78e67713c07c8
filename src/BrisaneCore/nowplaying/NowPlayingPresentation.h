#pragma once

#include "NowPlayingState.h"

#include <QString>
#include <QStringList>

#include <optional>

// The texts and fractions the Now Playing views show for a track at an instant.
namespace NowPlayingPresentation {

// "m:ss" with whole minutes (not wrapped into hours), within 0...359,999 seconds; "—" when not
// finite.
QString time(double seconds);
// The share of the track played at `at`; 0 without a usable duration.
double fraction(const NowPlayingTrack& track, double at);
QString elapsedText(const NowPlayingTrack& track, double at);
// "−" and the time left, or "—" when the track has no duration.
QString remainingText(const NowPlayingTrack& track, double at);
// The non-empty parts joined by " · ".
QString subtitle(const QStringList& parts);
// The name of the application a track comes from: "Now Playing" without a source, the fixed
// names of the scriptable players, else `entryName` (the source's desktop entry Name) when it
// has one, else the identifier itself.
QString appName(const std::optional<QString>& sourceBundle,
                const std::optional<QString>& entryName);

} // namespace NowPlayingPresentation
