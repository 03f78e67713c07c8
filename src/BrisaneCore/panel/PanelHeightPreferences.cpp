/*
 * Reads a display's remembered height, using the same storable() test that guards save(), so both
 * sides agree on what counts as a height.
 */
#include "PanelHeightPreferences.h"

#include <cmath>

std::optional<double> PanelHeights::stored(const QJsonObject& heights, const QString& displayKey) {
    const QJsonValue entry = heights.value(displayKey);
    if (!entry.isDouble() || !storable(entry.toDouble()))
        return std::nullopt;
    return entry.toDouble();
}

bool PanelHeights::storable(double height) {
    return std::isfinite(height) && height > 0;
}
