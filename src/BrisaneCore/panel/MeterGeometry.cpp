/*
 * Lays out meter segments and moves them between layouts. segments() gives the frames, starting()
 * turns a change of frame into a motion, at() samples that motion, and nextStep() tells how long
 * to wait before sampling again. Nothing here reads a clock, so the times passed in must come from
 * one and the same clock.
 */
#include "MeterGeometry.h"

#include <algorithm>
#include <cmath>

SegmentMotion SegmentMotion::starting(SegmentFrame from, SegmentFrame to, double now,
                                      double pixel) {
    // The step drawn in between sits half way; under two pixels it is within a pixel of both
    // ends, which shows as shading rather than movement.
    const double least = 2 * pixel;
    if (std::abs(to.x - from.x) < least && std::abs(to.width - from.width) < least)
        return settled(to);
    // Backdating the start by 0.04 of the 0.08 s makes at(now) return the half-way frame, and one
    // more step reaches the end.
    return {from, to, now - MeterGeometry::animationStep};
}

SegmentFrame SegmentMotion::at(double now) const {
    if (finished(now))
        return to;
    const double progress = std::max(now - start, 0.0) / duration;
    // Ease in and out: quadratic on either half.
    const double eased =
        progress < 0.5 ? 2 * progress * progress : 1 - 2 * (1 - progress) * (1 - progress);
    return {from.x + (to.x - from.x) * eased, from.width + (to.width - from.width) * eased};
}

namespace MeterGeometry {

double nextStep(const QList<SegmentMotion>& motions, double now) {
    double next = -1;
    for (const SegmentMotion& motion : motions) {
        if (motion.finished(now))
            continue;
        // A change at 1.00 s starts at 0.96 and ends at 1.04, so at 1.01 this gives 0.03.
        const double step = std::min(animationStep, motion.start + SegmentMotion::duration - now);
        next = next < 0 ? step : std::min(next, step);
    }
    return next;
}

QList<SegmentFrame> segments(const QList<double>& fractions, double width, bool trailing) {
    QList<SegmentFrame> frames;
    frames.reserve(fractions.size());
    double offset = 0;
    for (double fraction : fractions) {
        // NaN fails every comparison and would pass through std::min into all later offsets, so it
        // is tested first.
        const double limited = std::isnan(fraction) || fraction < 0 ? 0 : std::min(fraction, 1.0);
        const double segment = width * limited;
        // With width 100 and fractions 0.3 and 0.2, x is 0 and 30, or 70 and 50 when trailing.
        frames.append({trailing ? width - offset - segment : offset, segment});
        offset += segment;
    }
    return frames;
}

double segmentRadius(qsizetype count, double height) {
    return count == 1 ? height / 2 : 0;
}

double trackOpacity(bool increasedContrast) {
    return increasedContrast ? 0.28 : 0.13;
}

double splitHalfWidth(double width) {
    return std::max((width - 6) / 2, 0.0);
}

QList<double> pressureWidths(double width) {
    const double room = std::max(width - 6, 0.0);
    return {room * 6 / 11, room * 3 / 11, room * 2 / 11};
}

} // namespace MeterGeometry
