/*
 * Owns the now-playing service between start and stop, and publishes the wall time to progressDate
 * while a track plays. The service's signals drive both the hasTrack flag and the progress loop.
 * Each tick checks its token, queues the new time and then sleeps with the same token.
 */
#include "NowPlayingModel.h"

NowPlayingModel::NowPlayingModel(FramePublication* publication, Clock& clock, QString adapter,
                                 PlayingTrack::ApplicationNames names, QObject* parent)
    : QObject(parent)
    , progressDate(clock.wallTime(), this)
    , m_publication(publication)
    , m_clock(clock)
    , m_adapter(std::move(adapter))
    , m_track(std::move(names))
    , m_progress(
          clock, [this](qint64 token) { tick(token); },
          [this](qint64 token) {
              // Clears the flag only for the current token, so a callback for an earlier loop
              // cannot mark a newer one as stopped.
              if (m_progress.current(token))
                  m_progressRunning = false;
          }) {}

NowPlayingModel::~NowPlayingModel() {
    stop(false);
}

void NowPlayingModel::start() {
    if (m_service)
        return;
    m_service = std::make_unique<NowPlayingService>(m_clock, m_adapter);
    connect(m_service.get(), &NowPlayingService::visibilityChanged, this,
            [this] { setHasTrack(m_service && m_service->isVisible()); });
    connect(m_service.get(), &NowPlayingService::trackChanged, this,
            &NowPlayingModel::updateProgressClock);
    m_service->setNotchEnabled(true);
    m_track.follow(m_service.get());
    emit serviceChanged();
}

void NowPlayingModel::stop(bool clear) {
    m_progress.cancel();
    m_progressRunning = false;
    m_publication->remove(FramePublication::Source::progress);
    if (m_service) {
        // Disconnecting first keeps signals sent during the shutdown from reaching the model, and
        // the track lets go of the service before it is destroyed.
        m_service->disconnect(this);
        m_track.follow(nullptr);
        m_service->stop();
        m_service.reset();
        emit serviceChanged();
    }
    if (clear)
        setHasTrack(false);
}

bool NowPlayingModel::playing() const {
    // Asks the service, not m_track: start connects updateProgressClock to trackChanged before the
    // track's own refresh, so m_track may still hold the earlier state.
    return m_service && m_service->track() && m_service->track()->playing;
}

void NowPlayingModel::setHasTrack(bool hasTrack) {
    if (hasTrack == m_hasTrack)
        return;
    m_hasTrack = hasTrack;
    emit hasTrackChanged();
}

void NowPlayingModel::updateProgressClock() {
    if (playing()) {
        // A track change during playback leaves the running loop alone instead of launching
        // another.
        if (!m_progressRunning) {
            m_progressRunning = true;
            tick(m_progress.launch());
        }
        return;
    }
    m_progress.cancel();
    m_progressRunning = false;
    m_publication->remove(FramePublication::Source::progress);
}

void NowPlayingModel::tick(qint64 token) {
    if (!m_progress.proceeds(token, playing()))
        return;
    const double now = m_clock.wallTime();
    // Playback may end before the queued work runs, so it is checked again there; the time is the
    // one taken at the tick.
    m_publication->enqueue(FramePublication::Source::progress, [this, now] {
        if (playing())
            progressDate.assign(now);
    });
    m_progress.sleep(token);
}
