#pragma once

#include "NowPlayingState.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The players the now-playing service asks directly when the adapter cannot run: their fixed
// order, their answers and the track chosen from them.
namespace ScriptablePlayers {

inline const QString rhythmbox = QStringLiteral("rhythmbox");
inline const QString spotify = QStringLiteral("spotify");

// In the order every per-player walk uses.
const QList<QString>& all();
bool isScriptable(const QString& player);
// The name shown for the player.
QString displayName(const QString& player);
// The MPRIS bus name the player answers on.
QString busName(const QString& player);

// One player's answer to a read: the list {title, artist, playing, cover, album, duration,
// position} (empty for a stopped player), or a failure. `denied` marks a refusal to be controlled.
struct Answer {
    QString player;
    QVariantList items;
    bool failed = false;
    bool denied = false;
};

// A player's MPRIS properties in the answer's form: the cover is the artwork's bytes for
// Rhythmbox and its address for Spotify, the duration in seconds for Rhythmbox and milliseconds
// for Spotify, the position in seconds. `cover` is what the caller read from the art address.
QVariantList answerItems(const QString& player, const QVariantMap& properties,
                         const std::optional<QByteArray>& cover);

// The result of one read of every running player.
struct Reading {
    std::optional<NowPlayingTrack> track;
    std::optional<QUrl> artworkURL;
    bool denied = false;
};

// The first playing candidate, else the first candidate; answers in the fixed order. `now` is the
// instant of reading.
Reading choose(const QList<Answer>& answers, double now);

} // namespace ScriptablePlayers
