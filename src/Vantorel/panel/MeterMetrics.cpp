/*
 * Turns values from QML into the plain list of numbers that meters compare and lay out, and passes
 * questions of measure on to MeterGeometry.
 */
#include "MeterMetrics.h"

#include "MeterGeometry.h"

#include <QJSValue>

QList<double> MeterMetrics::fractions(const QVariant& value) {
    // A JavaScript array can arrive wrapped in a QJSValue and has to be unwrapped before it reads
    // as a list.
    const QVariant plain = value.metaType() == QMetaType::fromType<QJSValue>()
                               ? value.value<QJSValue>().toVariant()
                               : value;
    if (plain.metaType() == QMetaType::fromType<QList<double>>())
        return plain.value<QList<double>>();
    QList<double> result;
    const QVariantList list = plain.toList();
    result.reserve(list.size());
    // Entries that are not numbers become 0, and a value that is no list gives an empty result.
    for (const QVariant& item : list)
        result.append(item.toDouble());
    return result;
}

double MeterMetrics::trackOpacity(bool increasedContrast) const {
    return MeterGeometry::trackOpacity(increasedContrast);
}

double MeterMetrics::splitHalfWidth(double width) const {
    return MeterGeometry::splitHalfWidth(width);
}
