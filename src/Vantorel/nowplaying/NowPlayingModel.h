#pragma once

#include "DisplayValue.h"
#include "FramePublication.h"
#include "NowPlayingService.h"
#include "PlayingTrack.h"
#include "SamplingLoop.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// What the panel holds for Now Playing: the now-playing service while the module may work,
// whether there is a track to show, and the progress clock that moves the shown position once a
// second, just after each whole second, while a track plays. Main thread only.
class NowPlayingModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The panel model owns the now-playing model")
    Q_PROPERTY(NowPlayingService* service READ service NOTIFY serviceChanged FINAL)
    Q_PROPERTY(bool hasTrack READ hasTrack NOTIFY hasTrackChanged FINAL)
    Q_PROPERTY(DisplayCell* progressDate READ progressDateCell CONSTANT FINAL)
    Q_PROPERTY(PlayingTrack* track READ track CONSTANT FINAL)

public:
    // `adapter` is the now-playing adapter each new service runs; `names` names the
    // applications tracks come from.
    NowPlayingModel(FramePublication* publication, Clock& clock, QString adapter,
                    PlayingTrack::ApplicationNames names = {}, QObject* parent = nullptr);
    ~NowPlayingModel() override;

    // Creates the service (which starts the adapter) unless one runs already.
    void start();
    // Ends the service; `clear` also forgets that there was a track to show.
    void stop(bool clear);

    NowPlayingService* service() const { return m_service.get(); }
    bool hasTrack() const { return m_hasTrack; }
    // The running service's track as the views show it.
    PlayingTrack* track() { return &m_track; }

    // The instant, in seconds since 1970, at which views evaluate the playback position.
    DisplayValue<double> progressDate;

signals:
    void serviceChanged();
    void hasTrackChanged();

private:
    DisplayCell* progressDateCell() { return &progressDate; }
    bool playing() const;
    void setHasTrack(bool hasTrack);
    void updateProgressClock();
    void tick(qint64 token);

    FramePublication* const m_publication;
    Clock& m_clock;
    const QString m_adapter;
    std::unique_ptr<NowPlayingService> m_service;
    bool m_hasTrack = false;
    PlayingTrack m_track;
    SamplingLoop m_progress;
    bool m_progressRunning = false;
};
