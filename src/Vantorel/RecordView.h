#pragma once

#include "PlayingTrack.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The record without its shine: the vinyl, the label with the track's cover, the spindle. It is
// painted once per size and cover; turning it is the scene graph's rotation of that image.
class RecordView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayingTrack* track READ track WRITE setTrack NOTIFY trackChanged)

public:
    explicit RecordView(QQuickItem* parent = nullptr);

    PlayingTrack* track() const { return m_track; }
    void setTrack(PlayingTrack* track);

    void paint(QPainter* painter) override;

signals:
    void trackChanged();

private:
    QPointer<PlayingTrack> m_track;
};
