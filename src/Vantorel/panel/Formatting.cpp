/*
 * Hands the fraction to StatFormat, which makes the text.
 */
#include "Formatting.h"

#include "StatMath.h"

QString Formatting::percent(double fraction) const {
    return StatFormat::percent(fraction);
}
