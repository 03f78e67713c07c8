/*
 * Turns identifiers into plain lists and maps that QML can read: saved() resolves the identifier,
 * BarColorSets and PanelGlasses supply the values, and nothing is kept between calls.
 */
#include "PanelLook.h"

#include "Appearance.h"
#include "DisplaySupport.h"
#include "Palette.h"

QVariantList PanelLook::barColors(const QString& set, bool dark) const {
    QVariantList colors;
    for (const SRGBColor& color : BarColorSets::colors(BarColorSets::saved(set), dark))
        colors.append(Appearance::color(color));
    return colors;
}

QVariantMap PanelLook::surface(const QString& glass, double height, bool composited) const {
    const PanelSurface surface =
        PanelGlasses::surface(PanelGlasses::saved(glass), height, composited);
    return {{"cornerRadius", surface.cornerRadius},
            {"paneOpacity", surface.paneOpacity},
            {"blurBehind", surface.blurBehind}};
}
