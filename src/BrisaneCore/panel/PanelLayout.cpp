/*
 * Maps layouts to their titles and stored strings through one table, and reads a display's layout
 * back from the stored dictionary.
 */
#include "PanelLayout.h"

#include "RawValues.h"

namespace {

// The raw values are what gets saved: after renaming one, layouts saved under the old string read
// as vertical.
constexpr auto panelLayouts = rawValues<TitledRawValue<PanelLayout>>({
    {PanelLayout::vertical, "vertical", "Vertical"},
    {PanelLayout::horizontal, "horizontal", "Horizontal"},
});

} // namespace

QList<PanelLayout> PanelLayouts::allCases() {
    return panelLayouts.cases();
}

QString PanelLayouts::rawValue(PanelLayout layout) {
    return panelLayouts.id(layout);
}

std::optional<PanelLayout> PanelLayouts::fromRawValue(const QString& rawValue) {
    return panelLayouts.from(rawValue);
}

QString PanelLayouts::title(PanelLayout layout) {
    return QString::fromLatin1(panelLayouts[layout].title);
}

PanelLayout PanelLayouts::stored(const QJsonObject& layouts, const QString& displayKey) {
    const QJsonValue entry = layouts.value(displayKey);
    // A missing key yields an undefined value, which is not a string either.
    return entry.isString() ? fromRawValue(entry.toString()).value_or(PanelLayout::vertical)
                            : PanelLayout::vertical;
}
