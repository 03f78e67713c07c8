#pragma once

#include <QLatin1String>
#include <QList>
#include <QString>

#include <optional>

// An sRGB colour with components in 0...1. Core has no GUI types; views turn it into a QColor.
struct SRGBColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double opacity = 1;

    // From a 24-bit 0xRRGGBB value, fully opaque.
    static constexpr SRGBColor hex(quint32 rgb) {
        return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1};
    }

    bool operator==(const SRGBColor&) const = default;
};

// A named colour with one value per appearance.
struct AdaptiveColor {
    QLatin1String name;
    SRGBColor light;
    SRGBColor dark;

    // The dark value only when the appearance is dark; light covers every other case.
    constexpr const SRGBColor& color(bool dark) const { return dark ? this->dark : light; }
};

// The fixed colours that do not follow the user's bar palette.
namespace StatsPalette {
inline constexpr AdaptiveColor accent{
    QLatin1String("VantorelNeutral"), {0.48, 0.31, 0.22}, {0.82, 0.65, 0.49}};
inline constexpr AdaptiveColor sage{
    QLatin1String("VantorelPressureNormal"), {0.39, 0.49, 0.32}, {0.66, 0.76, 0.55}};
inline constexpr AdaptiveColor amber{
    QLatin1String("VantorelPressureWarning"), {0.69, 0.48, 0.20}, {0.89, 0.70, 0.38}};
inline constexpr AdaptiveColor terracotta{
    QLatin1String("VantorelPressureCritical"), {0.66, 0.32, 0.22}, {0.88, 0.54, 0.40}};
inline constexpr AdaptiveColor weatherRain{
    QLatin1String("VantorelWeatherRain"), {0.43, 0.53, 0.58}, {0.64, 0.73, 0.77}};
} // namespace StatsPalette

// The panel's surface.
enum class PanelGlass { desk, frost };

// How a surface is drawn: a rounded pane of the window colour at `paneOpacity`, optionally with
// the compositor blurring what lies behind it.
struct PanelSurface {
    double cornerRadius = 0;
    double paneOpacity = 0;
    bool blurBehind = false;

    bool operator==(const PanelSurface&) const = default;
};

namespace PanelGlasses {
const QList<PanelGlass>& allCases();
QString rawValue(PanelGlass glass);
std::optional<PanelGlass> fromRawValue(const QString& rawValue);
// The title shown in Settings.
QString title(PanelGlass glass);
// The stored setting: exactly "frost" is frost, anything else (absent included) is desk.
PanelGlass saved(const std::optional<QString>& rawValue);
// Half the height, at most 20 for frost and 22 for desk.
double cornerRadius(PanelGlass glass, double height);
// Without a compositor nothing behind the window shows through, so both surfaces become an
// opaque pane rather than a black or garbage background.
PanelSurface surface(PanelGlass glass, double height, bool composited);
} // namespace PanelGlasses
