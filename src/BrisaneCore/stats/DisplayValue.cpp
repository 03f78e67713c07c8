/*
 * Constructs the untyped cell base, handing its parent on to QObject.
 */
#include "DisplayValue.h"

DisplayCell::DisplayCell(QObject* parent)
    : QObject(parent) {}
