#pragma once

#include "ArtworkLoader.h"
#include "MprisPlayers.h"
#include "PlayerWatch.h"

#include <QFile>
#include <QJsonObject>
#include <QObject>
#include <QTimer>

#include <optional>

// Writes one event line on standard output for each change of the current player, a debounce
// interval after the change. While nothing changes it writes nothing and runs no timer.
class EventStream : public QObject {
    Q_OBJECT

public:
    EventStream(PlayerWatch& watch, int debounceMs, QObject* parent = nullptr);

private:
    void schedule();
    void build();
    void readPosition(const MprisPlayer& player);
    void loadArtwork(const MprisPlayer& player, std::optional<qint64> positionMicros,
                     qint64 timestampMicros);
    void finish(const MprisPlayer* player, const MprisReading& reading);
    void write(const QJsonObject& payload);

    PlayerWatch& m_watch;
    ArtworkLoader m_artwork;
    QTimer m_debounce;
    QFile m_output;
    // A line is built at a time; changes meanwhile build another one after it.
    bool m_building = false;
    bool m_pending = false;
    // A seek moves only the position, which alone does not count as a change.
    bool m_seeked = false;
    std::optional<QJsonObject> m_lastState;
    QUrl m_artworkUrl;
    std::optional<QByteArray> m_artworkData;
};
