/*
 * Gives QML the turntable's measures by passing its numbers to TonearmPose and TurntableLayout.
 * Only tonearm() adds arithmetic of its own, to turn a pose into an image frame.
 */
#include "TurntableGeometry.h"

#include "TonearmPose.h"
#include "TurntableLayout.h"

#include <numbers>

QVariantMap TurntableGeometry::tonearm(double width, double height, double progress) const {
    const TonearmPose pose(QSizeF(width, height), progress);
    const QSizeF size = pose.imageSize;
    // The anchor is a share of the image, scaled here to a point in it. Subtracting that point
    // from the pivot gives the top left corner: a pivot at x 100 with an origin at 20 puts the
    // image at 80.
    const QPointF origin(TonearmPose::anchor.x() * size.width(),
                         TonearmPose::anchor.y() * size.height());
    return {{"x", pose.pivot.x() - origin.x()},
            {"y", pose.pivot.y() - origin.y()},
            {"width", size.width()},
            {"height", size.height()},
            {"originX", origin.x()},
            {"originY", origin.y()},
            {"rotation", pose.rotation * 180 / std::numbers::pi}};
}

double TurntableGeometry::deckHeight(double deckWidth) const {
    return TonearmPose::deckHeight(deckWidth);
}

// Converts the width with rowWidth() first, as columnWidth() does, so both divide the same row.
double TurntableGeometry::deckWidth(double width, double spacing, double columnWidth) const {
    return TurntableLayout::deckWidth(TurntableLayout::rowWidth(width), spacing,
                                      TurntableLayout::columnMinimum(true, columnWidth));
}

double TurntableGeometry::columnWidth(double width, double spacing, double deckWidth) const {
    return TurntableLayout::columnWidth(TurntableLayout::rowWidth(width), spacing, deckWidth);
}

double TurntableGeometry::rowHeight(double deckWidth, double columnHeight) const {
    return TurntableLayout::rowHeight(deckWidth, columnHeight);
}
