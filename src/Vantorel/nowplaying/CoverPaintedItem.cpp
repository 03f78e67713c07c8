/*
 * Moves the item's artworkChanged connection from the earlier track to the new one, so the earlier
 * track no longer causes repaints.
 */
#include "CoverPaintedItem.h"

CoverPaintedItem::CoverPaintedItem(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void CoverPaintedItem::setTrack(PlayingTrack* track) {
    if (track == m_track)
        return;
    if (m_track)
        m_track->disconnect(this);
    m_track = track;
    if (track)
        connect(track, &PlayingTrack::artworkChanged, this, [this] { update(); });
    update();
    emit trackChanged();
}
