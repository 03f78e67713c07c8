#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The widths of the horizontal strip's module columns.
class StripColumns : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // {available, fixed, column, total, scrolls} for `count` modules, `collapsed` of them
    // collapsed, in a strip `readerWidth` wide.
    Q_INVOKABLE QVariantMap compute(double readerWidth, int count, int collapsed) const;
};
