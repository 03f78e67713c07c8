/*
 * Converts media players' MPRIS properties into answers and picks the one track to show from them.
 * answerItems() flattens a player's properties into a positional list, and choose() turns each
 * answer back into a track through candidate() and keeps the best one. The two halves share the
 * order and units of that list, so a change to an item's position or unit in one must be made in
 * the other.
 */
#include "ScriptablePlayers.h"

#include "MprisPlayers.h"

#include <QJsonObject>

#include <cmath>

namespace ScriptablePlayers {

namespace {

constexpr double microsPerSecond = 1'000'000;

// An answer item by its 1-based position; absent past the end of the list.
QVariant item(const QVariantList& items, int position) {
    // QList::value() gives an invalid QVariant for an index out of range, which text() and
    // number() turn into an empty string and 0.
    return items.value(position - 1);
}

QString text(const QVariant& value) {
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

double number(const QVariant& value) {
    bool ok = false;
    const double result = value.toDouble(&ok);
    return ok && std::isfinite(result) ? result : 0;
}

std::optional<QUrl> address(const QVariant& value) {
    const QUrl url(text(value), QUrl::StrictMode);
    return url.isValid() && !url.isEmpty() ? std::optional(url) : std::nullopt;
}

struct Candidate {
    NowPlayingTrack track;
    std::optional<QUrl> artworkURL;
};

std::optional<Candidate> candidate(const Answer& answer, double now) {
    // Title, artist and playing state are required items; the cover, album, duration and position
    // may be missing. The empty list of a stopped player is dropped here too.
    if (answer.failed || answer.items.size() < 3)
        return std::nullopt;
    const QString title = text(item(answer.items, 1));
    if (title.isEmpty())
        return std::nullopt;
    const bool playing = item(answer.items, 3).toBool();
    Candidate result{
        NowPlayingTrack(title, text(item(answer.items, 2)), playing, now, answer.player),
        std::nullopt};
    const QVariant cover = item(answer.items, 4);
    if (answer.player == spotify)
        result.artworkURL = address(cover);
    else if (cover.typeId() == QMetaType::QByteArray)
        result.track.artworkData = cover.toByteArray();
    result.track.album = text(item(answer.items, 5));
    // Spotify's 215000 milliseconds and Rhythmbox's 215 seconds both become 215.
    result.track.duration = number(item(answer.items, 6)) / (answer.player == spotify ? 1000 : 1);
    result.track.elapsed = number(item(answer.items, 7));
    result.track.rate = playing ? 1.0 : 0.0;
    return result;
}

} // namespace

const QList<QString>& all() {
    static const QList<QString> players{rhythmbox, spotify};
    return players;
}

bool isScriptable(const QString& player) {
    return all().contains(player);
}

QString displayName(const QString& player) {
    if (player == rhythmbox)
        return QStringLiteral("Rhythmbox");
    if (player == spotify)
        return QStringLiteral("Spotify");
    return player;
}

QString busName(const QString& player) {
    return QStringLiteral("org.mpris.MediaPlayer2.") + player;
}

QVariantList answerItems(const QString& player, const QVariantMap& properties,
                         const std::optional<QByteArray>& cover) {
    if (properties.value(QStringLiteral("PlaybackStatus")).toString() == QStringLiteral("Stopped"))
        return {};
    const MprisPlayer mpris{busName(player), properties};
    const QVariant position = properties.value(QStringLiteral("Position"));
    MprisReading reading;
    if (position.isValid())
        reading.positionMicros = position.toLongLong();
    const QJsonObject payload = mprisPayload(&mpris, reading);
    // The payload's times are in microseconds: a duration of 215000000 leaves as 215000 for
    // Spotify and as 215 for any other player.
    const double micros = payload.value(QStringLiteral("durationMicros")).toDouble();
    const QVariant coverItem = player == spotify ? QVariant(mpris.artUrl().toString())
                                                 : (cover ? QVariant(*cover) : QVariant());
    return {payload.value(QStringLiteral("title")).toString(),
            payload.value(QStringLiteral("artist")).toString(),
            payload.value(QStringLiteral("playing")).toBool(),
            coverItem,
            payload.value(QStringLiteral("album")).toString(),
            player == spotify ? micros / 1000 : micros / microsPerSecond,
            payload.value(QStringLiteral("elapsedTimeMicros")).toDouble() / microsPerSecond};
}

Reading choose(const QList<Answer>& answers, double now) {
    Reading reading;
    std::optional<Candidate> chosen;
    for (const Answer& answer : answers) {
        // Gathered before the answer is judged, so a refusal is reported even when that player
        // gives no candidate or another one is chosen.
        reading.denied = reading.denied || answer.denied;
        std::optional<Candidate> next = candidate(answer, now);
        if (!next)
            continue;
        // Only a playing track displaces a paused one: paused, playing, playing picks the second
        // answer, and two paused ones keep the first.
        if (!chosen || (!chosen->track.playing && next->track.playing))
            chosen = std::move(next);
    }
    if (chosen) {
        reading.track = std::move(chosen->track);
        reading.artworkURL = std::move(chosen->artworkURL);
    }
    return reading;
}

} // namespace ScriptablePlayers
