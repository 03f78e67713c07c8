/*
 * Holds a copy of the followed service's track for the views and refreshes it on trackChanged. A
 * refresh that finds a difference updates the application name, starts on the cover and emits
 * changed. The cover is decoded on the utility pool and arrives later with artworkChanged, while a
 * generation number discards results that have been overtaken. Commands go the other way, to the
 * service, and are dropped while there is no track.
 */
#include "PlayingTrack.h"

#include "FutureDelivery.h"
#include "NowPlayingPresentation.h"
#include "StatsSignpost.h"
#include "UtilityPool.h"

#include <QtConcurrent/QtConcurrentRun>

// Starts with the name that refresh also sets when a track gives no source.
PlayingTrack::PlayingTrack(ApplicationNames names, QObject* parent)
    : QObject(parent)
    , m_names(std::move(names))
    , m_appName(NowPlayingPresentation::appName(std::nullopt, std::nullopt)) {}

void PlayingTrack::follow(NowPlayingService* service) {
    if (m_service)
        m_service->disconnect(this);
    m_service = service;
    if (service)
        connect(service, &NowPlayingService::trackChanged, this, &PlayingTrack::refresh);
    // Takes over the new service's current track without waiting for a signal; with a null service
    // it clears the track.
    refresh();
}

QString PlayingTrack::title() const {
    return m_track ? m_track->title : QString();
}

QString PlayingTrack::artist() const {
    return m_track ? m_track->artist : QString();
}

QString PlayingTrack::album() const {
    return m_track ? m_track->album : QString();
}

bool PlayingTrack::playing() const {
    return m_track && m_track->playing;
}

bool PlayingTrack::prohibitsSkip() const {
    return m_track && m_track->prohibitsSkip;
}

bool PlayingTrack::permissionDenied() const {
    return m_service && m_service->permissionDenied();
}

double PlayingTrack::fraction(double at) const {
    return m_track ? NowPlayingPresentation::fraction(*m_track, at) : 0;
}

QString PlayingTrack::elapsedText(double at) const {
    return m_track ? NowPlayingPresentation::elapsedText(*m_track, at) : QString();
}

QString PlayingTrack::remainingText(double at) const {
    return m_track ? NowPlayingPresentation::remainingText(*m_track, at) : QString();
}

QString PlayingTrack::subtitle(const QStringList& parts) const {
    return NowPlayingPresentation::subtitle(parts);
}

void PlayingTrack::toggle() {
    send(NowPlayingService::Command::toggle);
}

void PlayingTrack::next() {
    if (!prohibitsSkip())
        send(NowPlayingService::Command::next);
}

void PlayingTrack::previous() {
    if (!prohibitsSkip())
        send(NowPlayingService::Command::previous);
}

void PlayingTrack::send(NowPlayingService::Command command) {
    if (m_service && m_track)
        m_service->send(command);
}

void PlayingTrack::refresh() {
    std::optional<NowPlayingTrack> track =
        m_service ? m_service->track() : std::optional<NowPlayingTrack>();
    if (track == m_track)
        return;
    m_track = std::move(track);
    const std::optional<QString> source = m_track ? m_track->sourceBundle() : std::nullopt;
    // The desktop entries are read only when the source changes.
    if (source != m_source) {
        m_source = source;
        // The lookup runs only with both a source and a names function; otherwise appName gets no
        // looked-up name.
        m_appName = NowPlayingPresentation::appName(source, source && m_names ? m_names(*source)
                                                                              : std::nullopt);
    }
    decodeArtwork(m_track ? m_track->artworkData : std::nullopt);
    emit changed();
}

void PlayingTrack::decodeArtwork(const std::optional<QByteArray>& bytes) {
    // Unchanged bytes, as when only the play state differs, cost no second decode.
    if (bytes == m_artworkBytes)
        return;
    m_artworkBytes = bytes;
    // Raised even when there is no new cover, so a decode still running is discarded. If cover A
    // gets 1 and B gets 2, a late A finds 1 != 2 and is dropped.
    const quint64 generation = ++m_artworkGeneration;
    if (!bytes) {
        if (!m_artwork.isNull()) {
            m_artwork = QImage();
            emit artworkChanged();
        }
        return;
    }
    ++m_decodes;
    // The worker captures its own QByteArray and nothing of this object, so it does not depend on
    // the track's lifetime.
    const QFuture<QImage> decoded = QtConcurrent::run(utilityPool(), [data = *bytes] {
        QImage image;
        StatsSignpost::measure("ArtworkDecode", [&] { image.loadFromData(data); });
        return image;
    });
    whenFinished(decoded, this, [this, generation](const QImage& image) {
        if (generation != m_artworkGeneration)
            return;
        // Until here the earlier cover stays visible. Data that cannot be decoded yields a null
        // image, which replaces that cover too.
        m_artwork = image;
        emit artworkChanged();
    });
}
