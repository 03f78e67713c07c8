#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A module's title and symbol by its identifier; empty for an unknown one.
class ModuleNames : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString title(const QString& kind) const;
    Q_INVOKABLE QString symbol(const QString& kind) const;
};
