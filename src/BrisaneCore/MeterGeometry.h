#pragma once

#include <QList>

// Where the coloured segments of a capsule meter sit. Segments lie end to end from one side;
// anything beyond the meter is clipped by the view.
struct SegmentFrame {
    double x = 0;
    double width = 0;
    bool operator==(const SegmentFrame&) const = default;
};

namespace MeterGeometry {
// Fractions are limited to at most 1; negative or NaN fractions give zero-width segments.
QList<SegmentFrame> segments(const QList<double>& fractions, double width, bool trailing);
// A lone segment is a capsule of its own; several rely on the meter's capsule for their ends.
double segmentRadius(qsizetype count, double height);
// The track is the accent colour at this opacity.
double trackOpacity(bool increasedContrast);
// Width of each half of a split bar: two half meters around a 2-point divider with 2 points of
// space on each side.
double splitHalfWidth(double width);
// The three capsules of the memory-pressure gauge (normal, warning, critical), 3 points apart.
QList<double> pressureWidths(double width);
} // namespace MeterGeometry
