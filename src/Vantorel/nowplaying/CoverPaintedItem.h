#pragma once

#include "PlayingTrack.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A painted item that draws a track's cover: it repaints when the track or its cover changes.
class CoverPaintedItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(PlayingTrack* track READ track WRITE setTrack NOTIFY trackChanged FINAL)

public:
    explicit CoverPaintedItem(QQuickItem* parent = nullptr);

    PlayingTrack* track() const { return m_track; }
    void setTrack(PlayingTrack* track);

signals:
    void trackChanged();

private:
    QPointer<PlayingTrack> m_track;
};
