#pragma once

#include "DisplayValue.h"

#include <QMetaProperty>
#include <QSignalSpy>

#include <memory>
#include <vector>

// One cell a module model shows to QML, found through its property as the views find it, with
// the value it showed when watching began and its change signals since.
struct WatchedCell {
    QString name;
    DisplayCell* cell = nullptr;
    QVariant initial;
    std::unique_ptr<QSignalSpy> changes;
};

// Every DisplayCell property `model` declares beyond QObject's own.
inline std::vector<WatchedCell> watchCells(QObject* model) {
    std::vector<WatchedCell> cells;
    const QMetaObject* meta = model->metaObject();
    for (int index = QObject::staticMetaObject.propertyCount(); index < meta->propertyCount();
         ++index) {
        const QMetaProperty property = meta->property(index);
        DisplayCell* cell = property.read(model).value<DisplayCell*>();
        if (!cell)
            continue;
        cells.push_back({QString::fromLatin1(property.name()), cell, cell->variant(),
                         std::make_unique<QSignalSpy>(cell, &DisplayCell::changed)});
    }
    return cells;
}

// The names of the properties `meta` declares beyond QObject's own, each of which must be a
// constant, read-only DisplayCell, sorted.
inline QStringList cellPropertyNames(const QMetaObject& meta) {
    QStringList names;
    for (int index = QObject::staticMetaObject.propertyCount(); index < meta.propertyCount();
         ++index) {
        const QMetaProperty property = meta.property(index);
        if (QByteArray(property.typeName()) == "DisplayCell*" && property.isConstant() &&
            !property.isWritable())
            names.append(QString::fromLatin1(property.name()));
        else
            names.append(QStringLiteral("not a constant cell: ") + property.name());
    }
    names.sort();
    return names;
}
