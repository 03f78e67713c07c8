/*
 * Draws a meter from cached capsule images and moves its segments over time. Changes to fractions,
 * direction or size go through place(), which computes the targets and gives each segment a
 * motion; step() then requests a repaint and, while something still moves, another step from the
 * shared MeterClock. paint() evaluates the motions at the current time, so a repaint from another
 * cause also shows the right positions. Colour changes only drop the cached images and repaint.
 */
#include "MeterItem.h"

#include "EventLoopClock.h"
#include "MeterMetrics.h"
#include "StatsSignpost.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// One wait for every meter of the program: it is pending only while a segment moves. It lives
// with the application, so no wait outlasts the event loop.
class MeterClock : public QObject {
public:
    static MeterClock& instance() {
        // The pointer clears itself when the application deletes the clock, so a later call, such
        // as from a meter's destructor, does not reach a deleted object.
        static QPointer<MeterClock> clock;
        if (!clock)
            clock = new MeterClock(QCoreApplication::instance());
        return *clock;
    }

    void use(Clock& clock) { m_clock = &clock; }

    double now() const { return m_clock->monotonicTime(); }

    // The earliest step asked for wins.
    void animate(MeterItem* meter, double delay) {
        // A meter is listed once however often it asks, so a tick steps it once.
        if (!m_meters.contains(meter))
            m_meters.append(meter);
        const double due = now() + delay;
        // With a wait due at 10.05, a request for 10.08 just joins it and asks again after that
        // tick, while one for 10.02 replaces it.
        if (m_wait && m_due <= due)
            return;
        m_due = due;
        // Rounded up so the wait does not end before the step is due: 12.3 ms becomes 13. A delay
        // of zero still waits 1 ms.
        m_wait =
            m_clock->after(std::chrono::milliseconds(std::max(1, int(std::ceil(delay * 1000)))),
                           [this] { tick(); });
    }

    // The list holds plain pointers, so a meter must be taken out before it is gone.
    void forget(MeterItem* meter) { m_meters.removeAll(meter); }

private:
    explicit MeterClock(QObject* parent)
        : QObject(parent) {}

    void tick() {
        // Cleared before the meters step, or animate() would take the finished wait for a pending
        // one and start no new one.
        m_wait.reset();
        const double time = now();
        // Stepping meters add themselves to m_meters again, so the loop runs over a list taken out
        // beforehand. All of them get the same time.
        const QList<MeterItem*> meters = std::exchange(m_meters, {});
        for (MeterItem* meter : meters)
            meter->step(time);
    }

    EventLoopClock m_eventLoop;
    Clock* m_clock = &m_eventLoop;
    std::unique_ptr<ClockTimer> m_wait;
    double m_due = 0;
    QList<MeterItem*> m_meters;
};

} // namespace

MeterItem::MeterItem(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

MeterItem::~MeterItem() {
    MeterClock::instance().forget(this);
}

void MeterItem::setClock(Clock& clock) {
    MeterClock::instance().use(clock);
}

void MeterItem::setFractions(const QVariant& fractions) {
    QList<double> value = MeterMetrics::fractions(fractions);
    if (value == m_fractions)
        return;
    StatsSignpost::measure("MeterUpdate", [&] {
        m_fractions = std::move(value);
        // Values set while QML is still creating the item are placed at once, so a meter does not
        // appear in mid-move.
        place(m_animated && isComponentComplete());
    });
    emit fractionsChanged();
}

void MeterItem::setColors(const QVariantList& colors) {
    if (colors == m_colorsValue)
        return;
    m_colorsValue = colors;
    m_colors.clear();
    // Images are cached by colour, so this drops those of colours no longer in use.
    m_capsules.clear();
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
    m_capsules.clear();
    update();
    emit trackColorChanged();
}

void MeterItem::setAnimated(bool animated) {
    if (animated == m_animated)
        return;
    m_animated = animated;
    // Ends moves under way by jumping to their targets. Switching animation on moves nothing until
    // the next change.
    if (!animated)
        place(false);
    emit animatedChanged();
}

QVariantList MeterItem::framesValue() const {
    QVariantList frames;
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
    return index < m_colors.size() ? m_colors[index] : QColor(Qt::transparent);
}

void MeterItem::place(bool animate) {
    const QList<SegmentFrame> targets = MeterGeometry::segments(m_fractions, width(), m_trailing);
    const double now = MeterClock::instance().now();
    const double pixelRatio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    QList<SegmentMotion> motions;
    motions.reserve(targets.size());
    for (qsizetype index = 0; index < targets.size(); ++index) {
        // A new segment appears where it belongs; one already shown moves on from wherever it
        // is drawn now, even in the middle of a move.
        const bool moves = animate && index < m_motions.size();
        // The last argument is one device pixel in item units, 0.5 at a ratio of 2. Segments
        // beyond the new count get no motion and vanish at once.
        motions.append(moves ? SegmentMotion::starting(m_motions[index].at(now), targets[index],
                                                       now, 1 / pixelRatio)
                             : SegmentMotion::settled(targets[index]));
    }
    m_motions = std::move(motions);
    // Must follow the exchange of m_motions, which step() reads to find the next wait.
    step(now);
    // The frames property tells targets, not drawn positions, so it is announced once per change
    // and not at each step of a move.
    if (targets != m_targets) {
        m_targets = targets;
        emit framesChanged();
    }
}

void MeterItem::step(double now) {
    update();
    const double next = MeterGeometry::nextStep(m_motions, now);
    // A negative result means no further step is needed, and the meter leaves the clock until
    // place() runs again.
    if (next >= 0)
        MeterClock::instance().animate(this, next);
}

void MeterItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A resize jumps to the new layout, while a mere change of position keeps moves running.
    if (newGeometry.size() != oldGeometry.size())
        place(false);
}

const QImage& MeterItem::capsule(const QColor& color, double pixelRatio) {
    const QSize pixels = (size() * pixelRatio).toSize();
    // The cache holds images of one pixel size only, so a change of size or pixel ratio empties
    // it.
    if (m_capsuleSize != pixels) {
        m_capsules.clear();
        m_capsuleSize = pixels;
    }
    const auto found = m_capsules.constFind(color.rgba());
    if (found != m_capsules.cend())
        return *found;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), height() / 2, height() / 2);
    // The reference points into the hash, so it holds only until a later call inserts or clears
    // images.
    return *m_capsules.insert(color.rgba(), image);
}

void MeterItem::paint(QPainter* painter) {
    const double pixelRatio = painter->device()->devicePixelRatioF();
    const QImage& track = capsule(m_trackColor, pixelRatio);
    // Copies columns [from, to) of a capsule image to the same place, in device pixels.
    auto copy = [&](const QImage& image, int from, int to, int at) {
        // The source is in device pixels and the target in item units, hence the division. An
        // empty range draws nothing.
        if (to > from)
            painter->drawImage(QRectF(at / pixelRatio, 0, (to - from) / pixelRatio, height()),
                               image, QRectF(from, 0, to - from, image.height()));
    };
    copy(track, 0, track.width(), 0);
    const QList<SegmentFrame> frames = shownFrames();
    const double ownRadius = MeterGeometry::segmentRadius(frames.size(), height());
    // Taken from the track image before the loop, whose capsule() calls may insert into the hash
    // and move its entries.
    const int end = track.width();
    // Half the height, rounded up so that an odd height keeps its whole curve: 7 pixels give 4.
    const int cap = (track.height() + 1) / 2;
    for (qsizetype index = 0; index < frames.size(); ++index) {
        const SegmentFrame frame = frames[index];
        // Written as a negation so that a width that is not a number is skipped too.
        if (!(frame.width > 0))
            continue;
        // Both edges are rounded, not the width, so touching segments share an edge. At ratio 1, a
        // frame at 10.4 with width 5.3 covers 10 to 16, and one starting at 15.7 begins at 16.
        const int left = std::clamp(qRound(frame.x * pixelRatio), 0, end);
        const int right = std::clamp(qRound((frame.x + frame.width) * pixelRatio), left, end);
        const QImage& image = capsule(segmentColor(index), pixelRatio);
        if (ownRadius <= 0) {
            // Inner ends are square; the outer ends follow the meter's own capsule.
            copy(image, left, right, left);
        } else if (right - left >= 2 * cap) {
            // Its own capsule: the meter's ends around a full-height middle.
            copy(image, 0, cap, left);
            // In a meter 100 pixels wide with a cap of 4, a segment from 20 to 50 takes columns 0
            // to 4 for its left end, 24 to 46 in place, and 96 to 100 moved to 46.
            copy(image, left + cap, right - cap, left + cap);
            copy(image, end - cap, end, right - cap);
        } else {
            // Narrower than its height: the corners shrink to half its width.
            const double corner = std::min(ownRadius, frame.width / 2);
            // Drawn directly, since the two caps would overlap here. With a radius of 4, a width
            // of 3 gets corners of 1.5.
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(segmentColor(index));
            painter->drawRoundedRect(QRectF(frame.x, 0, frame.width, height()), corner, corner);
        }
    }
}
