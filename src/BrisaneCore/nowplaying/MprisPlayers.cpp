/*
 * Tracks media players by bus name, picks the current one and turns it into lines of JSON. Bus
 * events enter through `appear`, `update` and `vanish`, which share one rising event counter, so
 * recency is a comparison of stamps. `current` chooses from those stamps, and `mprisPayload`
 * combines the chosen player with a fresh reading for `mprisEventLine` to serialise. The state and
 * command helpers at the end depend only on their arguments.
 */
#include "MprisPlayers.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

const QString playerPrefix = QStringLiteral("org.mpris.MediaPlayer2.");

QVariantMap metadata(const MprisPlayer& player) {
    // Missing metadata gives an empty map, so lookups in it yield empty texts instead of failing.
    return player.properties.value(QStringLiteral("Metadata")).toMap();
}

QString status(const MprisPlayer& player) {
    return player.properties.value(QStringLiteral("PlaybackStatus")).toString();
}

// A property the player left out counts as allowed, as the MPRIS default has it.
bool allows(const MprisPlayer& player, const char* property) {
    return player.properties.value(QLatin1StringView(property), true).toBool();
}

// xesam:artist is a list; some players send a single string.
QString artists(const QVariant& value) {
    return value.toStringList().join(QStringLiteral(", "));
}

} // namespace

bool MprisPlayer::playing() const {
    return status(*this) == QStringLiteral("Playing");
}

QUrl MprisPlayer::artUrl() const {
    return QUrl(metadata(*this).value(QStringLiteral("mpris:artUrl")).toString());
}

QString MprisPlayer::bundleIdentifier() const {
    const QString desktopEntry = properties.value(QStringLiteral("DesktopEntry")).toString();
    if (!desktopEntry.isEmpty())
        return desktopEntry;
    static const QRegularExpression instance(QStringLiteral("\\.instance\\d+$"));
    // Only a trailing instance number is cut: "org.mpris.MediaPlayer2.foo.instance42" becomes
    // "foo".
    return busName.mid(playerPrefix.size()).remove(instance);
}

bool MprisPlayers::isPlayerName(const QString& busName) {
    // The bare prefix is refused, so an accepted name always has a suffix to identify it by.
    return busName.startsWith(playerPrefix) && busName.size() > playerPrefix.size();
}

void MprisPlayers::appear(const QString& busName) {
    // Removing an earlier entry first keeps bus names unique in the list; a name that reappears
    // starts again without properties or a playback stamp.
    vanish(busName);
    m_players.append(MprisPlayer{busName, {}, 0, ++m_events});
}

void MprisPlayers::vanish(const QString& busName) {
    m_players.removeIf([&](const MprisPlayer& player) { return player.busName == busName; });
}

void MprisPlayers::update(const QString& busName, const QVariantMap& changed) {
    const auto player = std::find_if(m_players.begin(), m_players.end(),
                                     [&](const MprisPlayer& p) { return p.busName == busName; });
    // Changes for a name that has not appeared, or has already vanished, are dropped.
    if (player == m_players.end())
        return;
    // Both old values must be taken before the insert, which overwrites the status they are read
    // from. Keys absent from `changed` keep their earlier values.
    const bool wasPlaying = player->playing();
    const QString oldStatus = status(*player);
    player->properties.insert(changed);
    if (status(*player) != oldStatus)
        player->lastActive = ++m_events;
    // Starting to play is also a status change, so `lastActive` was stamped just above and must be
    // set first. Starting at event 5 sets both stamps to 5; pausing at event 6 raises only
    // `lastActive` to 6.
    if (player->playing() && !wasPlaying)
        player->startedPlaying = player->lastActive;
}

const MprisPlayer* MprisPlayers::current() const {
    const MprisPlayer* best = nullptr;
    for (const MprisPlayer& player : m_players) {
        if (player.playing() && (!best || player.startedPlaying > best->startedPlaying))
            best = &player;
    }
    if (best)
        return best;
    // Reached only when nothing plays. Players that are stopped or have reported no status are
    // passed over, so the result can be null. The returned pointer refers into the list and must
    // not be kept across later changes to it.
    for (const MprisPlayer& player : m_players) {
        if (status(player) == QStringLiteral("Paused") &&
            (!best || player.lastActive > best->lastActive))
            best = &player;
    }
    return best;
}

QJsonObject mprisPayload(const MprisPlayer* player, const MprisReading& reading) {
    if (!player)
        return QJsonObject{{QStringLiteral("playing"), false}};
    const QVariantMap data = metadata(*player);
    const bool playing = player->playing();
    QJsonObject payload{
        {QStringLiteral("title"), data.value(QStringLiteral("xesam:title")).toString()},
        {QStringLiteral("artist"), artists(data.value(QStringLiteral("xesam:artist")))},
        {QStringLiteral("album"), data.value(QStringLiteral("xesam:album")).toString()},
        {QStringLiteral("playing"), playing},
        {QStringLiteral("bundleIdentifier"), player->bundleIdentifier()},
        {QStringLiteral("prohibitsSkip"),
         !allows(*player, "CanGoNext") || !allows(*player, "CanGoPrevious")},
        {QStringLiteral("timestampEpochMicros"), double(reading.timestampEpochMicros)},
        // A paused player keeps its Rate, but its position stands still.
        {QStringLiteral("playbackRate"),
         playing ? player->properties.value(QStringLiteral("Rate"), 1.0).toDouble() : 0.0},
    };
    const QVariant length = data.value(QStringLiteral("mpris:length"));
    // An unknown length leaves the key out instead of reporting a duration of 0.
    if (length.isValid())
        payload.insert(QStringLiteral("durationMicros"), length.toDouble());
    // Players report a little below zero while a track starts.
    if (reading.positionMicros)
        payload.insert(QStringLiteral("elapsedTimeMicros"),
                       double(std::max<qint64>(*reading.positionMicros, 0)));
    // The stream's reader refuses a whole line for an address that does not parse.
    const QUrl url(data.value(QStringLiteral("xesam:url")).toString(), QUrl::StrictMode);
    if (url.isValid() && !url.isEmpty())
        payload.insert(QStringLiteral("url"), url.toString(QUrl::FullyEncoded));
    if (reading.artwork)
        payload.insert(QStringLiteral("artworkData"),
                       QString::fromLatin1(reading.artwork->toBase64()));
    return payload;
}

QByteArray mprisEventLine(const QJsonObject& payload) {
    // Compact JSON contains no raw line feeds, since those inside strings are escaped, so the one
    // appended here is the only line end.
    return QJsonDocument(QJsonObject{{QStringLiteral("payload"), payload}})
               .toJson(QJsonDocument::Compact) +
           '\n';
}

QJsonObject mprisPayloadState(QJsonObject payload) {
    // These two values differ between readings even when the player has not changed. The payload
    // is taken by value, so the caller's object keeps them.
    payload.remove(QStringLiteral("elapsedTimeMicros"));
    payload.remove(QStringLiteral("timestampEpochMicros"));
    return payload;
}

std::optional<QString> mprisCommandMethod(int command) {
    switch (command) {
    case 2:
        return QStringLiteral("PlayPause");
    case 4:
        return QStringLiteral("Next");
    case 5:
        return QStringLiteral("Previous");
    default:
        return std::nullopt;
    }
}
