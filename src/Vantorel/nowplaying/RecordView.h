#pragma once

#include "CoverPaintedItem.h"

#include <QtQml/qqmlregistration.h>

// The record without its shine: the vinyl, the label with the track's cover, the spindle. It is
// painted once per size and cover; turning it is the scene graph's rotation of that image.
class RecordView : public CoverPaintedItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RecordView(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
};
