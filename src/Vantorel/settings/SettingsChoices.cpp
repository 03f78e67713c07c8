/*
 * Turns the cases of five enum types into lists that QML pickers can show. Each function hands one
 * type's cases, identifiers and titles to the same template, so a case added to allCases() appears
 * without a change here.
 */
#include "SettingsChoices.h"

#include "DisplaySupport.h"
#include "NowPlayingStyle.h"
#include "Palette.h"
#include "PanelLayout.h"
#include "WeatherStyle.h"

namespace {
// The callables keep the template free of any one enum; both must accept the element type of
// `cases`.
template <class Cases, class RawValue, class Title>
QVariantList choices(const Cases& cases, RawValue rawValue, Title title) {
    QVariantList all;
    for (const auto& value : cases)
        all.append(QVariantMap{{QStringLiteral("value"), rawValue(value)},
                               {QStringLiteral("text"), title(value)}});
    return all;
}
} // namespace

QVariantList SettingsChoices::layouts() {
    return choices(PanelLayouts::allCases(), PanelLayouts::rawValue, PanelLayouts::title);
}

QVariantList SettingsChoices::nowPlayingStyles() {
    return choices(NowPlayingStyles::allCases(), NowPlayingStyles::rawValue,
                   NowPlayingStyles::title);
}

QVariantList SettingsChoices::weatherStyles() {
    return choices(WeatherStyles::allCases(), WeatherStyles::rawValue, WeatherStyles::title);
}

QVariantList SettingsChoices::surfaces() {
    return choices(PanelGlasses::allCases(), PanelGlasses::rawValue, PanelGlasses::title);
}

QVariantList SettingsChoices::barColors() {
    return choices(BarColorSets::allCases(), BarColorSets::rawValue, BarColorSets::title);
}

QString SettingsChoices::nameAndVersion() {
    // The two literals are joined at compile time, so VANTOREL_VERSION has to expand to a quoted
    // string.
    return QStringLiteral("Vantorel " VANTOREL_VERSION);
}
