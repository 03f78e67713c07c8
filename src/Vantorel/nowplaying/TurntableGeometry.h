#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The turntable's measures for the views: the arm's pose and how the turntable row shares its
// width between the deck and the texts.
class TurntableGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The arm image's frame in a deck of `width` × `height` at `progress` (the share played):
    // {x, y, width, height, originX, originY, rotation}, rotation in degrees clockwise about the
    // origin, which is the pivot.
    Q_INVOKABLE QVariantMap tonearm(double width, double height, double progress) const;
    Q_INVOKABLE double deckHeight(double deckWidth) const;
    // The deck's width in a row `width` wide whose text column ideally takes `columnWidth`.
    Q_INVOKABLE double deckWidth(double width, double spacing, double columnWidth) const;
    Q_INVOKABLE double columnWidth(double width, double spacing, double deckWidth) const;
    Q_INVOKABLE double rowHeight(double deckWidth, double columnHeight) const;
};
