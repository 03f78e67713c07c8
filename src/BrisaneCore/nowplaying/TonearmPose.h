#pragma once

#include <QPointF>
#include <QSizeF>

// Where the turntable's arm stands for a track's progress, in deck coordinates (origin top-left,
// y downwards). The needle travels from 90 % of the record's radius to 38 %.
struct TonearmPose {
    // The pivot inside the arm image, in unit coordinates.
    static constexpr QPointF anchor{0.5, 0.195};
    static constexpr double widthPerDiameter = 1.3;
    static constexpr double heightPerDiameter = 1.05;

    QPointF pivot;
    QSizeF imageSize;
    // Radians about the anchor; 0 when the needle hangs straight below the pivot.
    double rotation = 0;
    QPointF stylus;

    // `progress` is the share of the track played; anything not finite or below 0 is the start.
    TonearmPose(QSizeF deck, double progress);

    static double deckHeight(double width);

    // Exact, unlike the fuzzy comparison of QPointF and QSizeF.
    bool operator==(const TonearmPose& other) const;
};
