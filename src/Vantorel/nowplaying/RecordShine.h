#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The still highlight over the record's grooved ring: a conic sweep of warm and white light
// between 17.5 % and 48 % of the record's size from its centre, leaving rim and label unlit.
class RecordShine : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RecordShine(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
};
