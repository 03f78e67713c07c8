/*
 * Paints the track's cover by cutting the largest centred part with the target's proportions out
 * of the image and drawing it through a rounded clip.
 */
#include "ArtworkImage.h"

#include "PlayingTrack.h"

#include <QPainter>
#include <QPainterPath>

ArtworkImage::ArtworkImage(QQuickItem* parent)
    : CoverPaintedItem(parent) {}

void ArtworkImage::setRadius(double radius) {
    if (radius == m_radius)
        return;
    m_radius = radius;
    update();
    emit radiusChanged();
}

void ArtworkImage::paint(QPainter* painter) {
    if (!track() || !track()->hasArtwork())
        return;
    const QRectF bounds(0, 0, width(), height());
    QPainterPath clip;
    clip.addRoundedRect(bounds, m_radius, m_radius);
    fill(painter, track()->artwork(), bounds, clip);
}

void ArtworkImage::fill(QPainter* painter, const QImage& image, const QRectF& target,
                        const QPainterPath& clip) {
    if (image.isNull() || target.isEmpty())
        return;
    // For a 300x100 target and a 600x600 image, covered is 600x200 and source starts at (0, 200),
    // so 200 rows are cut off above and below.
    const QSizeF covered = QSizeF(target.size()).scaled(image.size(), Qt::KeepAspectRatio);
    const QRectF source((image.width() - covered.width()) / 2,
                        (image.height() - covered.height()) / 2, covered.width(), covered.height());
    // Saving and restoring keeps the clip and the render hints from affecting what the caller
    // paints next.
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter->setClipPath(clip);
    painter->drawImage(target, image, source);
    painter->restore();
}
