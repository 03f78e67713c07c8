/*
 * Translates between the loosely typed values QML uses and the C++ helpers that do the arithmetic.
 * Identifiers are turned into enums on the way in, and structs and lists into variant maps and
 * lists on the way out. No method keeps state between calls.
 */
#include "ViewSupport.h"

#include "Appearance.h"
#include "DisplaySupport.h"
#include "HorizontalColumns.h"
#include "MeterGeometry.h"
#include "ModulePreferences.h"
#include "Palette.h"
#include "StatMath.h"

#include <QJSValue>
#include <QQmlEngine>

void ViewSupport::prepare(QQmlEngine& engine) {
    engine.addImportPath(QStringLiteral("qrc:/"));
}

// A JavaScript array can arrive wrapped in a QJSValue and is unwrapped first. A list of doubles is
// then returned as it is, and another list is converted item by item. A value that is no list
// gives an empty result.
QList<double> ViewSupport::fractions(const QVariant& value) {
    const QVariant plain = value.metaType() == QMetaType::fromType<QJSValue>()
                               ? value.value<QJSValue>().toVariant()
                               : value;
    if (plain.metaType() == QMetaType::fromType<QList<double>>())
        return plain.value<QList<double>>();
    QList<double> result;
    const QVariantList list = plain.toList();
    result.reserve(list.size());
    // An item that is no number counts as 0 and keeps its place, so [0.2, "x"] becomes [0.2, 0].
    for (const QVariant& item : list)
        result.append(item.toDouble());
    return result;
}

double ViewSupport::trackOpacity(bool increasedContrast) const {
    return MeterGeometry::trackOpacity(increasedContrast);
}

double ViewSupport::splitHalfWidth(double width) const {
    return MeterGeometry::splitHalfWidth(width);
}

QVariantList ViewSupport::pressureWidths(double width) const {
    QVariantList widths;
    for (double value : MeterGeometry::pressureWidths(width))
        widths.append(value);
    return widths;
}

// Builds the same map from the same calculation as StripColumns::compute(), so a key renamed in
// one has to be renamed in the other for them to stay alike.
QVariantMap ViewSupport::horizontalColumns(double readerWidth, int count, int collapsed) const {
    const HorizontalColumns columns = HorizontalColumns::compute(readerWidth, count, collapsed);
    return {{"available", columns.available},
            {"fixed", columns.fixed},
            {"column", columns.column},
            {"total", columns.total},
            {"scrolls", columns.scrolls}};
}

QVariantList ViewSupport::barColors(const QString& set, bool dark) const {
    QVariantList colors;
    for (const SRGBColor& color : BarColorSets::colors(BarColorSets::saved(set), dark))
        colors.append(Appearance::color(color));
    return colors;
}

QVariantMap ViewSupport::surface(const QString& glass, double height, bool composited) const {
    const PanelSurface surface =
        PanelGlasses::surface(PanelGlasses::saved(glass), height, composited);
    return {{"cornerRadius", surface.cornerRadius},
            {"paneOpacity", surface.paneOpacity},
            {"blurBehind", surface.blurBehind}};
}

// An unknown identifier gives an empty title, as it gives an empty symbol in moduleSymbol().
QString ViewSupport::moduleTitle(const QString& kind) const {
    const std::optional<ModuleKind> module = ModuleKinds::fromRawValue(kind);
    return module ? ModuleKinds::title(*module) : QString();
}

QString ViewSupport::moduleSymbol(const QString& kind) const {
    const std::optional<ModuleKind> module = ModuleKinds::fromRawValue(kind);
    return module ? ModuleKinds::symbol(*module) : QString();
}

int ViewSupport::pressureLevel(const QVariant& pressure) const {
    // There is no default case, so a compiler that checks enum switches can point out a pressure
    // value added later. The unavailable case leaves the switch to share the final -1.
    switch (pressure.value<MemoryPressure>()) {
    case MemoryPressure::normal:
        return 0;
    case MemoryPressure::warning:
        return 1;
    case MemoryPressure::critical:
        return 2;
    case MemoryPressure::unavailable:
        break;
    }
    return -1;
}

QString ViewSupport::pressureText(const QVariant& pressure) const {
    return MemoryPressures::rawValue(pressure.value<MemoryPressure>());
}

QString ViewSupport::percent(double fraction) const {
    return StatFormat::percent(fraction);
}
