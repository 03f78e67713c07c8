/*
 * Divides a row's width between deck and column: the results of rowWidth() and columnMinimum()
 * suit deckWidth(), and columnWidth() takes what remains.
 */
#include "TurntableLayout.h"

#include "TonearmPose.h"

#include <algorithm>
#include <cmath>

namespace TurntableLayout {

double columnMinimum(bool hasColumn, double idealWidth) {
    if (!hasColumn)
        return 0;
    if (!std::isfinite(idealWidth))
        return narrowestColumn;
    return std::max(idealWidth, narrowestColumn);
}

double rowWidth(std::optional<double> proposed) {
    if (!proposed || !std::isfinite(*proposed) || !(*proposed > 0))
        return unproposedWidth;
    return *proposed;
}

double deckWidth(double width, double spacing, double columnMinimum) {
    const double preferred = std::clamp(0.58 * width, 120.0, 200.0);
    // With width 240, spacing 12 and a column minimum of 90, 138 is left and beats the preferred
    // 139.2; a row too narrow for the column gives 0, not a negative width.
    return std::max(std::min(width - spacing - columnMinimum, preferred), 0.0);
}

double columnWidth(double width, double spacing, double deckWidth) {
    return std::max(width - deckWidth - spacing, 0.0);
}

double rowHeight(double deckWidth, double columnHeight) {
    return std::max(TonearmPose::deckHeight(deckWidth), columnHeight);
}

} // namespace TurntableLayout
