#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The panel's chosen look: the bar palette's colours and the surface under the modules.
class PanelLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The three colours of a bar palette (by identifier) for the appearance.
    Q_INVOKABLE QVariantList barColors(const QString& set, bool dark) const;
    // {cornerRadius, paneOpacity, blurBehind} of a surface (by identifier).
    Q_INVOKABLE QVariantMap surface(const QString& glass, double height, bool composited) const;
};
