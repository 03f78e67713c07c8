#include "Palette.h"

#include <algorithm>

namespace PanelGlasses {

const QList<PanelGlass>& allCases() {
    static const QList<PanelGlass> cases{PanelGlass::desk, PanelGlass::frost};
    return cases;
}

QString rawValue(PanelGlass glass) {
    return glass == PanelGlass::frost ? QStringLiteral("frost") : QStringLiteral("desk");
}

std::optional<PanelGlass> fromRawValue(const QString& rawValue) {
    for (PanelGlass glass : allCases()) {
        if (PanelGlasses::rawValue(glass) == rawValue)
            return glass;
    }
    return std::nullopt;
}

QString title(PanelGlass glass) {
    return glass == PanelGlass::frost ? QStringLiteral("Frost") : QStringLiteral("Liquid Glass");
}

PanelGlass saved(const std::optional<QString>& rawValue) {
    return rawValue && *rawValue == QLatin1String("frost") ? PanelGlass::frost : PanelGlass::desk;
}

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
