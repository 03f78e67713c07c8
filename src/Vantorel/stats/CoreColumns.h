#pragma once

#include "DisplayValue.h"
#include "Presentation.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The per-processor cell split for the core bars: the columns change only when the processor
// groups do, so a tick moves meters without rebuilding columns.
class CoreColumns : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DisplayCell* cell READ cell WRITE setCell NOTIFY cellChanged FINAL)
    // [{name, title, efficiency, processors}] in group order.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY groupsChanged FINAL)
    Q_PROPERTY(QList<double> values READ values NOTIFY valuesChanged FINAL)
    Q_PROPERTY(QStringList labels READ labels NOTIFY labelsChanged FINAL)

public:
    using QObject::QObject;

    // "P cores", "E cores", or the group's own name.
    static QString title(const QString& group);

    DisplayCell* cell() const { return m_cell.data(); }
    // A display cell holding a CorePresentation.
    void setCell(DisplayCell* cell);
    QVariantList groups() const;
    QList<double> values() const { return m_cores.values; }
    QStringList labels() const { return m_cores.labels; }

signals:
    void cellChanged();
    void groupsChanged();
    void valuesChanged();
    void labelsChanged();

private:
    void read();

    QPointer<DisplayCell> m_cell;
    CorePresentation m_cores;
};
