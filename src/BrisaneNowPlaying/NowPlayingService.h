#pragma once

#include "ArtworkLoader.h"
#include "Clock.h"
#include "NowPlayingState.h"
#include "ScriptablePlayers.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QPointer>
#include <QProcess>

#include <memory>
#include <optional>

// The one source of the current track. It runs the now-playing adapter as a child and reads its
// event lines; when the adapter cannot start, exits or floods the stream, it asks the scriptable
// players itself, once a second while one of them is on the bus, for the rest of its life. Every
// new track goes through one apply step: smoothing, the pause grace, publication and the moment a
// paused track must disappear. Main thread only; a stopped service is never restarted.
class NowPlayingService : public QObject {
    Q_OBJECT

public:
    // The adapter's command numbers.
    enum class Command { toggle = 2, next = 4, previous = 5 };

    // A stream line longer than this means the adapter is flooding.
    static constexpr qsizetype bufferLimit = 20 * 1024 * 1024;

    // Starts `adapter` in stream mode at once.
    NowPlayingService(Clock& clock, QString adapter, QObject* parent = nullptr);
    ~NowPlayingService() override;

    static std::optional<Command> command(int rawValue);

    const std::optional<NowPlayingTrack>& track() const { return m_track; }
    bool isVisible() const { return m_visible; }
    bool usesFallback() const { return m_usesFallback; }
    // Never set on Linux, where nothing asks the user before a player may be controlled.
    bool permissionDenied() const { return m_permissionDenied; }

    // Whether the scriptable players may be polled; the model allows it right after creation.
    void setNotchEnabled(bool enabled);
    // Makes the player of the track perform the command; returns at once.
    void send(Command command);
    // Ends the service for good: the adapter is ended and reaped, nothing is polled or applied.
    void stop();

signals:
    void visibilityChanged();
    void trackChanged();
    void sourceChanged();

private:
    void startStream();
    void receive(const QByteArray& bytes);
    void receiveLines(const QByteArray& bytes);
    void streamEnded(int status);
    void useFallback();
    void update(std::optional<NowPlayingTrack> track);
    void apply(std::optional<NowPlayingTrack> track);
    void setVisible(bool visible);
    void schedulePauseExpiry();
    void updateFallbackPolling();
    void startFallbackTimer();
    void pollFallback();
    void applyFallback(const ScriptablePlayers::Reading& reading);
    void downloadArtwork(const QUrl& url);
    void endStream();

    Clock& m_clock;
    const QString m_adapter;
    QDBusConnection m_bus;
    NowPlayingState m_state;
    std::optional<NowPlayingTrack> m_track;
    bool m_visible = false;
    bool m_usesFallback = false;
    bool m_permissionDenied = false;
    // Cleared before any termination the service asks for, so that exit is not a failure.
    QProcess* m_stream = nullptr;
    QByteArray m_buffer;
    std::unique_ptr<ClockTimer> m_pauseExpiry;
    std::unique_ptr<ClockTimer> m_fallbackTimer;
    // Bumped by every change that makes a fallback read or artwork download in flight stale.
    quint64 m_fallbackGeneration = 0;
    bool m_fallbackReading = false;
    quint64 m_artworkGeneration = 0;
    QDBusServiceWatcher m_playerWatch;
    bool m_notchEnabled = false;
    std::optional<QUrl> m_artworkURL;
    ArtworkLoader m_artwork;
    bool m_active = true;
};
