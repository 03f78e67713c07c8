/*
 * Tracks what is playing and tells listeners about it, first from the lines of an adapter child
 * process and, once that fails, from players polled over D-Bus. Both inputs meet in update and
 * apply, where the track is stored and the signals are emitted. The switch to polling is one way.
 * Late results of reads and downloads are recognised by generation counters and by m_active, and
 * are then thrown away.
 */
#include "NowPlayingService.h"

#include "ChildProcess.h"
#include "FutureDelivery.h"
#include "PlayerScripts.h"
#include "StatsSignpost.h"
#include "UtilityPool.h"

#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

Q_LOGGING_CATEGORY(logNowPlaying, "studio.hushwell.vantorel.NowPlaying")

namespace {

const QStringList streamArguments{QStringLiteral("stream"), QStringLiteral("--no-diff"),
                                  QStringLiteral("--debounce=100"), QStringLiteral("--micros")};
constexpr std::chrono::seconds sendLimit{3};
constexpr std::chrono::seconds streamGrace{2};
constexpr std::chrono::seconds fallbackInterval{1};
// A re-sent state this close to the stored position is the same state.
constexpr double smoothingTolerance = 1.5;

std::optional<QString> sourceOf(const std::optional<NowPlayingTrack>& track) {
    return track ? track->sourceBundle() : std::nullopt;
}

} // namespace

NowPlayingService::NowPlayingService(Clock& clock, QString adapter, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_adapter(std::move(adapter))
    , m_bus(QDBusConnection::sessionBus())
    , m_playerWatch(QString(), m_bus, QDBusServiceWatcher::WatchForOwnerChange) {
    // Bus names coming and going stand in for the players being launched and quitting.
    for (const QString& player : ScriptablePlayers::all())
        m_playerWatch.addWatchedService(ScriptablePlayers::busName(player));
    // Until the fallback is in use this call returns at once, so the watch costs nothing while the
    // adapter runs.
    connect(&m_playerWatch, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &NowPlayingService::updateFallbackPolling);
    startStream();
}

NowPlayingService::~NowPlayingService() {
    stop();
}

// Accepts just the numbers 2, 4 and 5; a raw 3, for example, gives none instead of an enum value
// without a name.
std::optional<NowPlayingService::Command> NowPlayingService::command(int rawValue) {
    switch (rawValue) {
    case int(Command::toggle):
    case int(Command::next):
    case int(Command::previous):
        return Command(rawValue);
    default:
        return std::nullopt;
    }
}

void NowPlayingService::startStream() {
    m_stream = new QProcess(this);
    m_stream->setStandardErrorFile(QProcess::nullDevice());
    connect(m_stream, &QProcess::readyReadStandardOutput, this,
            [this] { receive(m_stream->readAllStandardOutput()); });
    // The exit code means nothing after a crash, so a crash is passed on as -1.
    connect(m_stream, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        streamEnded(status == QProcess::NormalExit ? code : -1);
    });
    // A failed start never emits finished, so it switches to the fallback here; a crash is left to
    // the finished handler.
    connect(m_stream, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && m_stream)
            useFallback();
    });
    m_stream->start(m_adapter, streamArguments);
}

void NowPlayingService::receive(const QByteArray& bytes) {
    StatsSignpost::measure("NowPlayingReceive", [&] { receiveLines(bytes); });
}

// Decodes the complete lines and keeps the unfinished tail for the next chunk: after "a\nb" the
// line "a" is decoded and "b" stays in the buffer. A line that does not decode is skipped.
void NowPlayingService::receiveLines(const QByteArray& bytes) {
    if (!m_active || m_usesFallback)
        return;
    m_buffer.append(bytes);
    // Tested before splitting, so the kept tail and the whole new chunk count together. On
    // reaching 20971520 bytes all of it is dropped undecoded.
    if (m_buffer.size() >= bufferLimit) {
        useFallback();
        return;
    }
    qsizetype start = 0;
    for (qsizetype end = m_buffer.indexOf('\n'); end >= 0; end = m_buffer.indexOf('\n', start)) {
        const auto event =
            NowPlayingEvent::decode(m_buffer.sliced(start, end - start), m_clock.wallTime());
        start = end + 1;
        if (event)
            update(event->payload);
        // Applying can end the service.
        if (!m_active || m_usesFallback)
            return;
    }
    // Done once after the loop, so the tail is moved once per chunk and not once per line. The
    // early returns may skip it because endStream has already released the buffer.
    m_buffer.remove(0, start);
}

void NowPlayingService::streamEnded(int status) {
    if (!m_stream)
        return;
    qCWarning(logNowPlaying,
              "Brisane Now Playing: adapter stream ended (%d); Rhythmbox/Spotify "
              "fallback",
              status);
    useFallback();
}

// The flag comes first because updateFallbackPolling does nothing without it. Clearing the
// adapter's track can run a listener that stops the service, which updateFallbackPolling notices
// through m_active.
void NowPlayingService::useFallback() {
    m_usesFallback = true;
    endStream();
    update(std::nullopt);
    updateFallbackPolling();
}

void NowPlayingService::endStream() {
    // Taking the pointer out first makes a second call harmless, as when stop follows useFallback.
    QProcess* stream = std::exchange(m_stream, nullptr);
    if (stream)
        endChild(stream, streamGrace);
    // Released, not just emptied: a flood may have grown it to many megabytes.
    m_buffer = QByteArray();
}

void NowPlayingService::update(std::optional<NowPlayingTrack> track) {
    StatsSignpost::measure("NowPlayingApply", [&] { apply(std::move(track)); });
}

void NowPlayingService::apply(std::optional<NowPlayingTrack> track) {
    // If the stored track works out at position 42.0 for the new timestamp and the new one says
    // 43.2, the gap of 1.2 is below 1.5 and the old time base is kept. Small jitter then does not
    // count as a change by itself. A gap of 1.5 or more, or a new rate or play state, takes the
    // new values.
    if (m_track && track && m_track->playing == track->playing && m_track->rate == track->rate &&
        std::abs(m_track->position(track->timestamp) - track->position(track->timestamp)) <
            smoothingTolerance) {
        track->elapsed = m_track->elapsed;
        track->timestamp = m_track->timestamp;
    }
    const double now = m_clock.wallTime();
    m_state.update(track, now);
    // Compared before m_track is replaced, but announced afterwards, so listeners of sourceChanged
    // read the new track.
    const bool sourceMoved = sourceOf(m_track) != sourceOf(track);
    if (track != m_track) {
        m_track = std::move(track);
        emit trackChanged();
    }
    if (sourceMoved)
        emit sourceChanged();
    setVisible(m_state.isVisible(now));
    schedulePauseExpiry();
}

void NowPlayingService::setVisible(bool visible) {
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit visibilityChanged();
}

void NowPlayingService::schedulePauseExpiry() {
    // Dropping the old timer first leaves at most one expiry pending, and none when the track
    // plays or is hidden.
    m_pauseExpiry.reset();
    const std::optional<double> deadline = m_state.pauseDeadline();
    if (!m_visible || !m_track || m_track->playing || !deadline)
        return;
    // A deadline already past gives 0 and not a negative delay. Rounding up keeps the timer from
    // firing early and finding the track still visible: 2.3004 seconds left become 2301 ms.
    const double remaining = std::max(*deadline - m_clock.wallTime(), 0.0);
    m_pauseExpiry =
        m_clock.after(std::chrono::milliseconds(qint64(std::ceil(remaining * 1000))), [this] {
            m_pauseExpiry.reset();
            setVisible(m_state.isVisible(m_clock.wallTime()));
        });
}

// While the adapter still runs the value is just remembered; useFallback applies it later.
void NowPlayingService::setNotchEnabled(bool enabled) {
    m_notchEnabled = enabled;
    updateFallbackPolling();
}

void NowPlayingService::updateFallbackPolling() {
    if (!m_active || !m_usesFallback)
        return;
    if (m_notchEnabled && !PlayerScripts::running(m_bus).isEmpty()) {
        // Already polling: owner changes must not add extra reads or restart the interval.
        if (m_fallbackTimer)
            return;
        pollFallback();
        startFallbackTimer();
        return;
    }
    m_fallbackTimer.reset();
    // Makes a read in flight stale. Its handler then returns before clearing m_fallbackReading, so
    // the flag has to be cleared here or no later poll would start.
    ++m_fallbackGeneration;
    m_fallbackReading = false;
    update(std::nullopt);
}

void NowPlayingService::startFallbackTimer() {
    // Each timer fires once, so the callback arms the next one before it polls.
    m_fallbackTimer = m_clock.after(fallbackInterval, [this] {
        startFallbackTimer();
        pollFallback();
    });
}

void NowPlayingService::pollFallback() {
    // One read at a time: a player slow to answer makes ticks pass without queuing more work.
    if (m_fallbackReading)
        return;
    m_fallbackReading = true;
    const quint64 generation = m_fallbackGeneration;
    const QList<QString> players = PlayerScripts::running(m_bus);
    const double now = m_clock.wallTime();
    // The worker gets copies and no pointer to the service, so the service may be destroyed while
    // the read is still running.
    const QFuture<ScriptablePlayers::Reading> read =
        QtConcurrent::run(utilityPool(), [bus = m_bus, players, now] {
            return StatsSignpost::measure("NowPlayingFallback", [&] {
                QList<ScriptablePlayers::Answer> answers;
                for (const QString& player : players)
                    answers.append(PlayerScripts::read(bus, player));
                return ScriptablePlayers::choose(answers, now);
            });
        });
    whenFinished(read, this, [this, generation](const ScriptablePlayers::Reading& reading) {
        // A stale answer must leave m_fallbackReading alone, since the flag may by now belong to a
        // newer read.
        if (generation != m_fallbackGeneration || !m_active)
            return;
        m_fallbackReading = false;
        applyFallback(reading);
    });
}

void NowPlayingService::applyFallback(const ScriptablePlayers::Reading& reading) {
    m_permissionDenied = reading.denied;
    std::optional<NowPlayingTrack> track = reading.track;
    // While the address is unchanged, the bytes already held move to the new track; otherwise the
    // next poll would lose a downloaded cover.
    if (reading.artworkURL && reading.artworkURL == m_artworkURL && m_track && track)
        track->artworkData = m_track->artworkData;
    update(std::move(track));
    if (reading.artworkURL == m_artworkURL)
        return;
    // Bumped even when the new address is none, so a download for the old one is ignored. A failed
    // download is not repeated while the address stays the same.
    ++m_artworkGeneration;
    m_artworkURL = reading.artworkURL;
    if (m_artworkURL && m_artworkURL->scheme() == QStringLiteral("https"))
        downloadArtwork(*m_artworkURL);
}

void NowPlayingService::downloadArtwork(const QUrl& url) {
    const quint64 generation = m_artworkGeneration;
    m_artwork.load(url, [this, generation, url](const std::optional<QByteArray>& body) {
        if (!body || generation != m_artworkGeneration || !m_active || m_artworkURL != url ||
            !m_track)
            return;
        // Starts from the current track, not the one at request time, so changes made during the
        // download survive.
        NowPlayingTrack track = *m_track;
        track.artworkData = *body;
        update(std::move(track));
    });
}

void NowPlayingService::send(Command command) {
    if (!m_usesFallback) {
        runBounded(m_adapter, {QStringLiteral("send"), QString::number(int(command))}, sendLimit);
        return;
    }
    const std::optional<QString> source = sourceOf(m_track);
    if (!source || !ScriptablePlayers::isScriptable(*source))
        return;
    // Polls right after the player's answer, so the effect can show before the next tick.
    PlayerScripts::command(m_bus, *source, int(command), this, [this] {
        if (m_active)
            pollFallback();
    });
}

void NowPlayingService::stop() {
    if (!m_active)
        return;
    // Cleared first so that late callbacks find the service ended. A second call, such as the
    // destructor's, returns above. No signal is emitted from here.
    m_active = false;
    m_pauseExpiry.reset();
    m_fallbackTimer.reset();
    ++m_fallbackGeneration;
    ++m_artworkGeneration;
    endStream();
    m_track.reset();
}
