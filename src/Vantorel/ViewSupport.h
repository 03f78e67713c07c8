#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

// The arithmetic of the panel's views, handed to QML so that the views only place what C++
// computed (and the numbers stay testable without a scene).
class ViewSupport : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Lets `engine` find the module's QML files, which are compiled into the program under
    // qrc:/Vantorel/. Every engine that shows the panel's views needs this once.
    static void prepare(QQmlEngine& engine);

    // A cell's array of fractions, whichever form QML hands over.
    static QList<double> fractions(const QVariant& value);

    Q_INVOKABLE double trackOpacity(bool increasedContrast) const;
    Q_INVOKABLE double splitHalfWidth(double width) const;
    Q_INVOKABLE QVariantList pressureWidths(double width) const;
    // {available, fixed, column, total, scrolls} of the horizontal strip.
    Q_INVOKABLE QVariantMap horizontalColumns(double readerWidth, int count, int collapsed) const;

    // The three colours of a bar palette (by identifier) for the appearance.
    Q_INVOKABLE QVariantList barColors(const QString& set, bool dark) const;
    // {cornerRadius, paneOpacity, blurBehind} of a surface (by identifier).
    Q_INVOKABLE QVariantMap surface(const QString& glass, double height, bool composited) const;
    Q_INVOKABLE QString moduleTitle(const QString& kind) const;
    Q_INVOKABLE QString moduleSymbol(const QString& kind) const;
    // The gauge capsule lit for a memory-pressure cell's value: 0 normal, 1 warning,
    // 2 critical, -1 none.
    Q_INVOKABLE int pressureLevel(const QVariant& pressure) const;
    Q_INVOKABLE QString pressureText(const QVariant& pressure) const;
    // A fraction as a whole percentage in the user's locale.
    Q_INVOKABLE QString percent(double fraction) const;
};
