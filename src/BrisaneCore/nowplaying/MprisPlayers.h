#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

// What the now-playing adapter knows of one MPRIS player: its bus name and the properties of
// org.mpris.MediaPlayer2 and org.mpris.MediaPlayer2.Player merged into one map, with "Metadata"
// as a plain map whose values are strings, string lists and numbers.
struct MprisPlayer {
    QString busName;
    QVariantMap properties;
    // Order stamps (larger = later) of the last start of playback and of the last status change.
    quint64 startedPlaying = 0;
    quint64 lastActive = 0;

    bool playing() const;
    QUrl artUrl() const;
    // The player's desktop entry, else the bus-name suffix without an ".instanceN" part.
    QString bundleIdentifier() const;
};

// The players on the bus and which one is current: the one that most recently started playing;
// with none playing, the most recently active paused one. It reads no clock: events are ordered
// by arrival.
class MprisPlayers {
public:
    static bool isPlayerName(const QString& busName);

    void appear(const QString& busName);
    void vanish(const QString& busName);
    // Merges changed properties; a change of playback status stamps the player's activity.
    void update(const QString& busName, const QVariantMap& changed);

    const QList<MprisPlayer>& all() const { return m_players; }
    const MprisPlayer* current() const;

private:
    QList<MprisPlayer> m_players;
    quint64 m_events = 0;
};

// Artwork larger than this is left out of the stream.
constexpr qint64 mprisArtworkLimit = 8 * 1024 * 1024;

// What the adapter measured when it built a line for the current player.
struct MprisReading {
    // Microseconds; none when the player did not answer in time.
    std::optional<qint64> positionMicros;
    qint64 timestampEpochMicros = 0;
    std::optional<QByteArray> artwork;
};

// One event payload of the adapter's stream; without a player, a payload without a title.
QJsonObject mprisPayload(const MprisPlayer* player, const MprisReading& reading);

// The payload as one line of the stream, ended by a line feed.
QByteArray mprisEventLine(const QJsonObject& payload);

// The payload without the measurement keys, to tell a change from a re-read of the same state.
QJsonObject mprisPayloadState(QJsonObject payload);

// The player method for an adapter command number: 2 PlayPause, 4 Next, 5 Previous.
std::optional<QString> mprisCommandMethod(int command);
