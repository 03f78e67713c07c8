#pragma once

#include "DisplayValue.h"

#include <QObject>
#include <QtQml/qqml.h>

// The core's types as the views name them. The core does not link QtQml, so they are registered
// here, from the application's side.
struct CoreDisplayCell {
    Q_GADGET
    QML_FOREIGN(DisplayCell)
    QML_NAMED_ELEMENT(DisplayCell)
    QML_UNCREATABLE("Cells belong to their module models")
};
