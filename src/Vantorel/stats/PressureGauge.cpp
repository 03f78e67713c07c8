/*
 * Translates a pressure cell's value into what QML can draw: a capsule index, a word and a plain
 * list of widths.
 */
#include "PressureGauge.h"

#include "MeterGeometry.h"
#include "StatMath.h"

int PressureGauge::level(const QVariant& pressure) const {
    switch (pressure.value<MemoryPressure>()) {
    case MemoryPressure::normal:
        return 0;
    case MemoryPressure::warning:
        return 1;
    case MemoryPressure::critical:
        return 2;
    // Shares the -1 below with a value outside the four cases, so no capsule is lit.
    case MemoryPressure::unavailable:
        break;
    }
    return -1;
}

QString PressureGauge::text(const QVariant& pressure) const {
    return MemoryPressures::rawValue(pressure.value<MemoryPressure>());
}

QVariantList PressureGauge::widths(double width) const {
    QVariantList widths;
    for (double value : MeterGeometry::pressureWidths(width))
        widths.append(value);
    return widths;
}
