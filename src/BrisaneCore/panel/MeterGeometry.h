#pragma once

#include <QList>

// Where the coloured segments of a capsule meter sit. Segments lie end to end from one side;
// anything beyond the meter is clipped by the view.
struct SegmentFrame {
    double x = 0;
    double width = 0;
    bool operator==(const SegmentFrame&) const = default;
};

// A segment moving from where it was shown to its new frame over 0.08 s, easing in and out.
// A settled segment has the same frame at both ends.
struct SegmentMotion {
    static constexpr double duration = 0.08;

    SegmentFrame from;
    SegmentFrame to;
    double start = 0; // seconds on the caller's clock

    static SegmentMotion settled(SegmentFrame frame) { return {frame, frame, 0}; }
    // A move that begins with a change at `now`. Its first step is drawn at once, in the frame
    // that shows the change: a frame of the start position would repeat the previous one. A move
    // of less than two `pixel`s (device pixels) in both position and width has nothing to show
    // in between and is settled at once.
    static SegmentMotion starting(SegmentFrame from, SegmentFrame to, double now, double pixel);
    SegmentFrame at(double now) const;
    bool finished(double now) const { return from == to || now >= start + duration; }
};

namespace MeterGeometry {
// Moving segments are redrawn at this interval rather than at the display's rate: two frames
// carry an 0.08 s move, and each frame costs a repaint of the panel.
constexpr double animationStep = 0.04;

// Seconds until the next redraw of motions running at `now`: one step, or less when the last
// of them ends sooner; negative when none is running.
double nextStep(const QList<SegmentMotion>& motions, double now);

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
