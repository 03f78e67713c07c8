#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The memory-pressure gauge: its word, its three capsules and which of them is lit, for a
// pressure cell's value.
class PressureGauge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The capsule lit: 0 normal, 1 warning, 2 critical, -1 none.
    Q_INVOKABLE int level(const QVariant& pressure) const;
    Q_INVOKABLE QString text(const QVariant& pressure) const;
    // The three capsules' widths in a gauge `width` wide.
    Q_INVOKABLE QVariantList widths(double width) const;
};
