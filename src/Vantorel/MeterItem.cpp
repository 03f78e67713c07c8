/*
 * Paints a meter as a track with coloured segments that glide to new places. A change of
 * fractions, side or size goes through place, which gives each segment a motion towards its
 * target; step then repaints and asks the shared clock for the next wake-up while a motion still
 * needs one. Painting reads the motions at the current time, so a late tick costs smoothness but
 * never position.
 */
#include "MeterItem.h"

#include "MeterMetrics.h"
#include "StatsSignpost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// One timer for every meter of the program: it runs only while a segment moves.
class MeterClock : public QObject {
public:
    static MeterClock& instance() {
        // The clock belongs to the application object and goes with it; QPointer then turns null
        // instead of dangling.
        static QPointer<MeterClock> clock;
        if (!clock)
            clock = new MeterClock(QCoreApplication::instance());
        return *clock;
    }

    double now() const { return double(m_elapsed.nsecsElapsed()) / 1e9; }

    void animate(MeterItem* meter, double delay) {
        if (!m_meters.contains(meter))
            m_meters.append(meter);
        // The single timer follows the earliest request: with 8 ms left, a request for 16 ms
        // changes nothing and one for 4 ms restarts it. Rounding up, to at least 1 ms, keeps it
        // from firing before the step is due.
        if (!m_timer.isActive() || m_timer.remainingTime() > qRound(delay * 1000))
            m_timer.start(std::max(1, int(std::ceil(delay * 1000))));
    }

    void forget(MeterItem* meter) { m_meters.removeAll(meter); }

private:
    explicit MeterClock(QObject* parent)
        : QObject(parent) {
        m_elapsed.start();
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &MeterClock::tick);
    }

    void tick() {
        const double time = now();
        // The list is copied and cleared first because step may call animate, which adds the meter
        // again; clearing afterwards would lose those requests and freeze the motion.
        const QList<MeterItem*> meters = m_meters;
        m_meters.clear();
        for (MeterItem* meter : meters)
            meter->step(time);
    }

    QElapsedTimer m_elapsed;
    QTimer m_timer;
    QList<MeterItem*> m_meters;
};

} // namespace

MeterItem::MeterItem(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

MeterItem::~MeterItem() {
    // The clock holds plain pointers, so a meter must leave its list before it is gone.
    MeterClock::instance().forget(this);
}

void MeterItem::setFractions(const QVariant& fractions) {
    // Comparing after conversion lets an equal list in another QVariant form count as unchanged.
    QList<double> value = MeterMetrics::fractions(fractions);
    if (value == m_fractions)
        return;
    StatsSignpost::measure("MeterUpdate", [&] {
        m_fractions = std::move(value);
        // Until the component is complete, values are placed without motion, so a new meter does
        // not start by animating.
        place(m_animated && isComponentComplete());
    });
    emit fractionsChanged();
}

void MeterItem::setColors(const QVariantList& colors) {
    if (colors == m_colorsValue)
        return;
    m_colorsValue = colors;
    m_colors.clear();
    for (const QVariant& color : colors)
        m_colors.append(color.value<QColor>());
    update();
    emit colorsChanged();
}

void MeterItem::setTrailing(bool trailing) {
    if (trailing == m_trailing)
        return;
    m_trailing = trailing;
    place(m_animated && isComponentComplete());
    emit trailingChanged();
}

void MeterItem::setTrackColor(const QColor& color) {
    if (color == m_trackColor)
        return;
    m_trackColor = color;
    update();
    emit trackColorChanged();
}

void MeterItem::setAnimated(bool animated) {
    if (animated == m_animated)
        return;
    m_animated = animated;
    // Switching animation off in the middle of a move puts the segments at their targets at once.
    if (!animated)
        place(false);
    emit animatedChanged();
}

QVariantList MeterItem::framesValue() const {
    QVariantList frames;
    // Reports where the segments are heading, not where they are drawn during a move.
    for (const SegmentFrame& frame : m_targets)
        frames.append(QVariantMap{{"x", frame.x}, {"width", frame.width}});
    return frames;
}

bool MeterItem::ownCapsules() const {
    return MeterGeometry::segmentRadius(m_targets.size(), height()) > 0;
}

QList<SegmentFrame> MeterItem::shownFrames() const {
    const double now = MeterClock::instance().now();
    QList<SegmentFrame> frames;
    frames.reserve(m_motions.size());
    for (const SegmentMotion& motion : m_motions)
        frames.append(motion.at(now));
    return frames;
}

QColor MeterItem::segmentColor(qsizetype index) const {
    // A segment without a colour of its own stays invisible instead of reading past the list.
    return index < m_colors.size() ? m_colors[index] : QColor(Qt::transparent);
}

void MeterItem::place(bool animate) {
    const QList<SegmentFrame> targets = MeterGeometry::segments(m_fractions, width(), m_trailing);
    const double now = MeterClock::instance().now();
    // The last argument of starting below is one device pixel in item units, 0.5 at a ratio of 2;
    // without a window the ratio counts as 1.
    const double pixelRatio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    QList<SegmentMotion> motions;
    motions.reserve(targets.size());
    for (qsizetype index = 0; index < targets.size(); ++index) {
        // A new segment appears where it belongs; one already shown moves on from wherever it
        // is drawn now, even in the middle of a move.
        const bool moves = animate && index < m_motions.size();
        motions.append(moves ? SegmentMotion::starting(m_motions[index].at(now), targets[index],
                                                       now, 1 / pixelRatio)
                             : SegmentMotion::settled(targets[index]));
    }
    // Must precede step, which reads the new motions to find the next wake-up.
    m_motions = std::move(motions);
    step(now);
    if (targets != m_targets) {
        m_targets = targets;
        emit framesChanged();
    }
}

void MeterItem::step(double now) {
    update();
    const double next = MeterGeometry::nextStep(m_motions, now);
    // A negative answer means no further step is needed, so the meter does not register and the
    // clock can come to rest.
    if (next >= 0)
        MeterClock::instance().animate(this, next);
}

void MeterItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Resizing places segments directly, so they stay in line with the track; a mere move of the
    // item changes nothing here.
    if (newGeometry.size() != oldGeometry.size())
        place(false);
}

void MeterItem::paint(QPainter* painter) {
    const QRectF bounds(0, 0, width(), height());
    const double radius = height() / 2;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_trackColor);
    painter->drawRoundedRect(bounds, radius, radius);
    const QList<SegmentFrame> frames = shownFrames();
    const double ownRadius = MeterGeometry::segmentRadius(frames.size(), height());
    for (qsizetype index = 0; index < frames.size(); ++index) {
        const SegmentFrame frame = frames[index];
        // Written as a negation so that a NaN width is skipped along with zero and negative ones.
        if (!(frame.width > 0))
            continue;
        painter->setBrush(segmentColor(index));
        const QRectF segment(frame.x, 0, frame.width, height());
        if (ownRadius > 0) {
            // Keeps the corner within half the width: an own radius of 3 on a segment 4 wide
            // becomes 2.
            const double corner = std::min(ownRadius, frame.width / 2);
            painter->drawRoundedRect(segment, corner, corner);
            continue;
        }
        // Inner ends are square; the outer ends follow the meter's own capsule.
        painter->save();
        // Draws the whole capsule but lets only this segment's slice through; save and restore
        // keep the clip from cutting off the next segment.
        painter->setClipRect(segment);
        painter->drawRoundedRect(bounds, radius, radius);
        painter->restore();
    }
}
