#include "TonearmPose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double fullTravel = 0.52;

// A size the layout has not settled yet may be infinite or NaN; drawing the degenerate pose of an
// empty deck beats handing NaN coordinates to the view.
double usable(double length) {
    return std::isfinite(length) ? length : 0;
}

} // namespace

TonearmPose::TonearmPose(QSizeF deck, double progress) {
    const double width = usable(deck.width());
    const double height = usable(deck.height());
    double travel = 0;
    if (!std::isfinite(progress))
        travel = 0;
    else if (progress >= 1)
        travel = fullTravel;
    else
        travel = std::max(progress, 0.0) * fullTravel;

    const QPointF p(0.85 * width, 0.17 * height);
    const double recordRadius = width / widthPerDiameter * 0.5;
    const QPointF c(recordRadius, 0.5 * height);

    double distance = std::hypot(p.x() - c.x(), p.y() - c.y());
    if (distance <= 1)
        distance = 1;
    const double armLength = 0.97 * distance;
    const double groove = recordRadius * (0.9 - travel);

    // The needle is where the groove circle about the centre meets the arm circle about the
    // pivot; circles that do not meet put it on the line between the two centres.
    const double a =
        (distance * distance + groove * groove - armLength * armLength) / (2 * distance);
    const double h = std::sqrt(std::max(groove * groove - a * a, 0.0));
    const QPointF s(c.x() + (p.x() - c.x()) * a / distance - (p.y() - c.y()) * h / distance,
                    c.y() + (p.y() - c.y()) * a / distance + (p.x() - c.x()) * h / distance);

    pivot = p;
    stylus = s;
    rotation = std::atan2(s.y() - p.y(), s.x() - p.x()) - std::numbers::pi / 2;
    const double imageHeight = armLength / 0.745;
    imageSize = QSizeF(imageHeight * 2 / 3, imageHeight);
}

double TonearmPose::deckHeight(double width) {
    return width / widthPerDiameter * heightPerDiameter;
}

bool TonearmPose::operator==(const TonearmPose& other) const {
    return pivot.x() == other.pivot.x() && pivot.y() == other.pivot.y() &&
           imageSize.width() == other.imageSize.width() &&
           imageSize.height() == other.imageSize.height() && rotation == other.rotation &&
           stylus.x() == other.stylus.x() && stylus.y() == other.stylus.y();
}
