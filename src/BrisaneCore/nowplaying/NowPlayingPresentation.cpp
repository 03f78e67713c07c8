/*
 * Formats a track's position, remaining time and source for display. The functions hold no state:
 * the caller passes the instant, and the track's own `position` supplies the elapsed seconds for
 * all time values.
 */
#include "NowPlayingPresentation.h"

#include "ScriptablePlayers.h"

#include <algorithm>
#include <cmath>

namespace NowPlayingPresentation {

QString time(double seconds) {
    if (!std::isfinite(seconds))
        return QStringLiteral("—");
    // Clamping before the cast keeps the value within `int`; fractions are cut off, so 65.9 shows
    // as "1:05" and the upper limit as "5999:59".
    const int whole = int(std::clamp(seconds, 0.0, 359999.0));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

double fraction(const NowPlayingTrack& track, double at) {
    // `position` stays within 0 and the duration, so the share never exceeds 1.
    return track.duration > 0 ? track.position(at) / track.duration : 0;
}

QString elapsedText(const NowPlayingTrack& track, double at) {
    return time(track.position(at));
}

QString remainingText(const NowPlayingTrack& track, double at) {
    // Written as a negation so that a NaN duration also gives the dash.
    if (!(track.duration > 0))
        return QStringLiteral("—");
    return QStringLiteral("−") + time(std::max(track.duration - track.position(at), 0.0));
}

QString subtitle(const QStringList& parts) {
    QStringList shown;
    for (const QString& part : parts) {
        if (!part.isEmpty())
            shown.append(part);
    }
    return shown.join(QStringLiteral(" · "));
}

QString appName(const std::optional<QString>& sourceBundle,
                const std::optional<QString>& entryName) {
    if (!sourceBundle)
        return QStringLiteral("Now Playing");
    if (ScriptablePlayers::isScriptable(*sourceBundle))
        return ScriptablePlayers::displayName(*sourceBundle);
    if (entryName && !entryName->isEmpty())
        return *entryName;
    return *sourceBundle;
}

} // namespace NowPlayingPresentation
