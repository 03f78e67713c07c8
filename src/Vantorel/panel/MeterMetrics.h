#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The meters' and bars' arithmetic, handed to QML so that the views only place what C++
// computed (and the numbers stay testable without a scene).
class MeterMetrics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A cell's array of fractions, whichever form QML hands over.
    static QList<double> fractions(const QVariant& value);

    Q_INVOKABLE double trackOpacity(bool increasedContrast) const;
    Q_INVOKABLE double splitHalfWidth(double width) const;
};
