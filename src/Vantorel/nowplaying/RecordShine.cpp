/*
 * Paints a ring of light by filling the gap between two concentric circles with a conic gradient,
 * which is built anew from a table of stops in each paint.
 */
#include "RecordShine.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

RecordShine::RecordShine(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void RecordShine::paint(QPainter* painter) {
    // The shorter side sets the size, so the ring stays round and centred in an item that is not
    // square.
    const double side = std::min(width(), height());
    const QRectF square(width() / 2 - side / 2, height() / 2 - side / 2, side, side);
    struct Stop {
        double at;
        QColor color;
        double opacity;
    };
    const QColor white(255, 255, 255);
    const QColor warm = QColor::fromRgbF(1.0f, 0.91f, 0.74f);
    const Stop stops[] = {{0, white, 0},       {0.04, white, 0.04}, {0.12, warm, 0.32},
                          {0.17, white, 0.12}, {0.24, white, 0},    {0.48, white, 0},
                          {0.53, white, 0.04}, {0.62, white, 0.26}, {0.68, white, 0.07},
                          {0.74, white, 0},    {1, white, 0}};
    // Qt's conic gradient runs counter-clockwise from three o'clock; the sweep is clockwise.
    QConicalGradient gradient(square.center(), 0);
    // Mirrors each stop: the one at 0.12 lands at 0.88, which is 316.8 degrees counter-clockwise,
    // or 43.2 clockwise.
    for (const Stop& stop : stops) {
        QColor color = stop.color;
        color.setAlphaF(float(stop.opacity));
        gradient.setColorAt(1 - stop.at, color);
    }
    QPainterPath ring;
    // Points inside the inner ellipse lie in both ellipses, so odd-even filling leaves them
    // unpainted.
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(square.adjusted(0.02 * side, 0.02 * side, -0.02 * side, -0.02 * side));
    ring.addEllipse(square.adjusted(0.325 * side, 0.325 * side, -0.325 * side, -0.325 * side));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(ring, gradient);
}
