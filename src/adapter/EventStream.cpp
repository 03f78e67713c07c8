/*
 * Turns changes of the current player into event lines on standard output. A change starts a
 * one-shot timer, whose expiry starts a chain: ask the player for its position, load the artwork
 * if its URL is new, then write the line if the state differs from the last one. The chain is
 * asynchronous, so m_building is held from build() to finish(), and a timer that expires in
 * between sets m_pending to start another round.
 */
#include "EventStream.h"

#include "BusCalls.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>

namespace {

constexpr int positionTimeoutMs = 500;

qint64 epochMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

EventStream::EventStream(PlayerWatch& watch, int debounceMs, QObject* parent)
    : QObject(parent)
    , m_watch(watch) {
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(debounceMs);
    connect(&m_debounce, &QTimer::timeout, this, &EventStream::build);
    connect(&m_watch, &PlayerWatch::changed, this, &EventStream::schedule);
    connect(&m_watch, &PlayerWatch::seeked, this, [this](const QString& busName) {
        // Seeks of players other than the current one are dropped.
        const MprisPlayer* current = m_watch.players().current();
        if (current && current->busName == busName) {
            m_seeked = true;
            schedule();
        }
    });
    m_output.open(stdout, QIODevice::WriteOnly);
    // The first line says what there is, even when that is nothing.
    m_debounce.start();
}

// Counted from the first change, not the last, so that a player that keeps changing cannot hold
// back every line.
void EventStream::schedule() {
    // With 100 ms, changes at 0, 40 and 90 ms lead to one build at 100 ms.
    if (!m_debounce.isActive())
        m_debounce.start();
}

void EventStream::build() {
    if (m_building) {
        m_pending = true;
        return;
    }
    const MprisPlayer* current = m_watch.players().current();
    if (!current) {
        finish(nullptr, {});
        return;
    }
    m_building = true;
    readPosition(*current);
}

void EventStream::readPosition(const MprisPlayer& player) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        player.busName, Mpris::path, Mpris::propertiesInterface, QStringLiteral("Get"));
    call << Mpris::playerInterface << QStringLiteral("Position");
    // The player is captured by value because the watch may change its list before the reply
    // comes. An error or timeout leaves the position empty and the line is still built. The
    // timestamp is taken on arrival, so it belongs to that position.
    callAsync(m_watch.bus(), call, positionTimeoutMs, this,
              [this, player](const QDBusMessage& reply) {
                  std::optional<qint64> position;
                  if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                      position = plainValue(reply.arguments().constFirst()).toLongLong();
                  loadArtwork(player, position, epochMicros());
              });
}

void EventStream::loadArtwork(const MprisPlayer& player, std::optional<qint64> positionMicros,
                              qint64 timestampMicros) {
    const QUrl url = player.artUrl();
    // A failed load is remembered as well, so the same URL is not tried again until another one
    // has been loaded.
    if (url == m_artworkUrl) {
        finish(&player, {positionMicros, timestampMicros, m_artworkData});
        return;
    }
    m_artwork.load(url, [this, url, player, positionMicros,
                         timestampMicros](const std::optional<QByteArray>& artwork) {
        m_artworkUrl = url;
        m_artworkData = artwork;
        finish(&player, {positionMicros, timestampMicros, artwork});
    });
}

void EventStream::finish(const MprisPlayer* player, const MprisReading& reading) {
    write(mprisPayload(player, reading));
    m_building = false;
    if (m_pending) {
        m_pending = false;
        m_debounce.start();
    }
}

void EventStream::write(const QJsonObject& payload) {
    QJsonObject state = mprisPayloadState(payload);
    // m_lastState starts empty and equals no object, so the first line gets through.
    if (state == m_lastState && !m_seeked)
        return;
    m_seeked = false;
    m_lastState = std::move(state);
    const QByteArray line = mprisEventLine(payload);
    // Nobody reads the stream any more: the adapter's work is done.
    if (m_output.write(line) != line.size() || !m_output.flush())
        QCoreApplication::exit(1);
}
