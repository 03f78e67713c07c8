/*
 * Turns fractions and widths into the positions and sizes of a meter's parts, by pure arithmetic
 * without shared state.
 */
#include "MeterGeometry.h"

#include <algorithm>
#include <cmath>

namespace MeterGeometry {

QList<SegmentFrame> segments(const QList<double>& fractions, double width, bool trailing) {
    QList<SegmentFrame> frames;
    frames.reserve(fractions.size());
    double offset = 0;
    for (double fraction : fractions) {
        // NaN must become 0 here, as it would otherwise spread through offset to every later
        // segment.
        const double limited = std::isnan(fraction) || fraction < 0 ? 0 : std::min(fraction, 1.0);
        const double segment = width * limited;
        // At width 100, fractions 0.25 and 0.5 start at 0 and 25, or at 75 and 25 when trailing.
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
    // Width 116 leaves 110, split into 60, 30 and 20.
    const double room = std::max(width - 6, 0.0);
    return {room * 6 / 11, room * 3 / 11, room * 2 / 11};
}

} // namespace MeterGeometry
