#pragma once

#include "CoverPaintedItem.h"

#include <QImage>
#include <QtQml/qqmlregistration.h>

class QPainter;

// A track's cover filling its frame (cropped, not stretched), with rounded corners. It draws
// the image the track decoded; its own painting happens only when the cover or the size
// changes.
class ArtworkImage : public CoverPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged FINAL)

public:
    explicit ArtworkImage(QQuickItem* parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);

    void paint(QPainter* painter) override;

    // Draws `image` over `target`, scaled to cover it and cropped to `clip`.
    static void fill(QPainter* painter, const QImage& image, const QRectF& target,
                     const QPainterPath& clip);

signals:
    void radiusChanged();

private:
    double m_radius = 0;
};
