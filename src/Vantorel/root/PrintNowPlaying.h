#pragma once

#include "NowPlayingState.h"

#include <QJsonObject>
#include <QStringList>

// `vantorel --print-now-playing [--count N]`: follows the current media player as the panel's
// Now Playing module does and prints one compact JSON line each time the shown track changes, or
// `null` when nothing is shown. It stops after N lines (without --count, when interrupted),
// claims no lock and writes no setting. `arguments` excludes the program path and starts with
// "--print-now-playing". Returns the exit status: 0, or 2 for a usage error.
int printNowPlaying(const QStringList& arguments);

// A shown track as printed, its position taken at `now`.
QJsonObject nowPlayingJson(const NowPlayingTrack& track, double now);
