/*
 * Maps the panel surfaces to their stored identifiers, titles and drawing values. One compile-time
 * table answers the identifier and title lookups, and surface() takes its radius from
 * cornerRadius() whichever opacity and blur it picks.
 */
#include "Palette.h"

#include "RawValues.h"

#include <algorithm>

namespace {

// Lookups index this table by the enumerator's value, so a new case needs its row at the same
// position.
constexpr auto panelGlasses = rawValues<TitledRawValue<PanelGlass>>({
    {PanelGlass::desk, "desk", "Liquid Glass"},
    {PanelGlass::frost, "frost", "Frost"},
});

} // namespace

namespace PanelGlasses {

const QList<PanelGlass>& allCases() {
    static const QList<PanelGlass> cases = panelGlasses.cases();
    return cases;
}

QString rawValue(PanelGlass glass) {
    return panelGlasses.id(glass);
}

std::optional<PanelGlass> fromRawValue(const QString& rawValue) {
    return panelGlasses.from(rawValue);
}

QString title(PanelGlass glass) {
    return QString::fromLatin1(panelGlasses[glass].title);
}

PanelGlass saved(const std::optional<QString>& rawValue) {
    return rawValue ? fromRawValue(*rawValue).value_or(PanelGlass::desk) : PanelGlass::desk;
}

// A frost pane 30 high gets 15; at 100 high, half would be 50 and the cap of 20 applies.
double cornerRadius(PanelGlass glass, double height) {
    return std::min(height * 0.5, glass == PanelGlass::frost ? 20.0 : 22.0);
}

PanelSurface surface(PanelGlass glass, double height, bool composited) {
    const double radius = cornerRadius(glass, height);
    if (!composited)
        return {radius, 1, false};
    // Frost is the stronger pane and asks the compositor for blur; desk is a faint pane only.
    return glass == PanelGlass::frost ? PanelSurface{radius, 0.5, true}
                                      : PanelSurface{radius, 0.15, false};
}

} // namespace PanelGlasses
