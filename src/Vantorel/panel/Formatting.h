#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Number texts the views build themselves, in the user's locale.
class Formatting : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A fraction as a whole percentage.
    Q_INVOKABLE QString percent(double fraction) const;
};
