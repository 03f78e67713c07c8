/*
 * Paints the record from back to front, with every part centred on the disc and sized as a share
 * of the item's shorter side, so the layers stay concentric at any size.
 */
#include "RecordView.h"

#include "ArtworkImage.h"
#include "PlayingTrack.h"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <algorithm>

namespace {

// Loaded once, for the life of the process.
QSvgRenderer& vinyl() {
    static QSvgRenderer renderer(QStringLiteral(":/Vantorel/TurntableVinyl.svg"));
    return renderer;
}

QRectF centred(const QRectF& bounds, double side) {
    return QRectF(bounds.center().x() - side / 2, bounds.center().y() - side / 2, side, side);
}

} // namespace

RecordView::RecordView(QQuickItem* parent)
    : CoverPaintedItem(parent) {
    setSmooth(true);
}

void RecordView::paint(QPainter* painter) {
    const double side = std::min(width(), height());
    const QRectF disc = centred(QRectF(0, 0, width(), height()), side);
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter->setPen(Qt::NoPen);
    // A drawing that failed to load is replaced by a plain dark disc, so label and spindle still
    // have a ground.
    if (vinyl().isValid()) {
        vinyl().render(painter, disc);
    } else {
        painter->setBrush(QColor::fromRgbF(0.08f, 0.08f, 0.08f));
        painter->drawEllipse(disc);
    }
    if (track() && track()->hasArtwork()) {
        const QRectF label = centred(disc, 0.33 * side);
        QPainterPath circle;
        circle.addEllipse(label);
        ArtworkImage::fill(painter, track()->artwork(), label, circle);
    }
    painter->setBrush(QColor::fromRgbF(0.07f, 0.07f, 0.07f));
    // The floor of 3 takes over below a side of about 86: a side of 200 gives 7, while 60 would
    // give only 2.1.
    painter->drawEllipse(centred(disc, std::max(0.035 * side, 3.0)));
}
