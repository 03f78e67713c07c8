#pragma once

#include "MeterGeometry.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class Clock;

// The drawing behind MeterView: a capsule track and its coloured segments painted in one item,
// so a tick that moves a meter repaints one small image instead of a tree of rectangles. Moving
// segments step on a clock shared by every meter, so meters that change together are redrawn in
// the same frames.
class MeterItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        QVariant fractions READ fractionsValue WRITE setFractions NOTIFY fractionsChanged FINAL)
    Q_PROPERTY(QVariantList colors READ colorsValue WRITE setColors NOTIFY colorsChanged FINAL)
    Q_PROPERTY(bool trailing READ trailing WRITE setTrailing NOTIFY trailingChanged FINAL)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY trackColorChanged FINAL)
    Q_PROPERTY(bool animated READ animated WRITE setAnimated NOTIFY animatedChanged FINAL)
    // Where the segments are headed: [{x, width}] per segment.
    Q_PROPERTY(QVariantList frames READ framesValue NOTIFY framesChanged FINAL)
    Q_PROPERTY(bool ownCapsules READ ownCapsules NOTIFY framesChanged FINAL)

public:
    explicit MeterItem(QQuickItem* parent = nullptr);
    ~MeterItem() override;

    QVariant fractionsValue() const { return QVariant::fromValue(m_fractions); }
    void setFractions(const QVariant& fractions);
    QVariantList colorsValue() const { return m_colorsValue; }
    void setColors(const QVariantList& colors);
    bool trailing() const { return m_trailing; }
    void setTrailing(bool trailing);
    QColor trackColor() const { return m_trackColor; }
    void setTrackColor(const QColor& color);
    bool animated() const { return m_animated; }
    void setAnimated(bool animated);
    QVariantList framesValue() const;
    bool ownCapsules() const;

    // The segments as drawn at this moment, and where they are headed.
    QList<SegmentFrame> shownFrames() const;
    QList<SegmentFrame> targetFrames() const { return m_targets; }
    // Segment i's colour; transparent when there are fewer colours than segments.
    QColor segmentColor(qsizetype index) const;

    void paint(QPainter* painter) override;

    // Redraws the motions at `now` and asks the shared clock for the next step while any runs.
    void step(double now);

    // The clock every meter steps on: the event loop's unless set, once, before any meter moves.
    static void setClock(Clock& clock);

signals:
    void fractionsChanged();
    void colorsChanged();
    void trailingChanged();
    void trackColorChanged();
    void animatedChanged();
    void framesChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // Recomputes where the segments go; moves them there over time when `animate`.
    void place(bool animate);

    QList<double> m_fractions;
    QVariantList m_colorsValue;
    QList<QColor> m_colors;
    bool m_trailing = false;
    QColor m_trackColor = Qt::transparent;
    bool m_animated = false;
    QList<SegmentFrame> m_targets;
    QList<SegmentMotion> m_motions;

    // A capsule the size of the meter in `color`, drawn once per size and colour: a meter
    // repaints at every step of a move, and copying pixels costs a fraction of filling a
    // rounded outline.
    const QImage& capsule(const QColor& color, double pixelRatio);
    QHash<QRgb, QImage> m_capsules;
    QSize m_capsuleSize;
};
