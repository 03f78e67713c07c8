/*
 * Gives collapsed columns a fixed width and splits what remains of the strip, less 28 points,
 * evenly among the expanded ones.
 */
#include "HorizontalColumns.h"

#include <algorithm>

HorizontalColumns HorizontalColumns::compute(double readerWidth, int count, int collapsed) {
    HorizontalColumns columns;
    columns.available = std::max(readerWidth - 28, 0.0);
    const int expanded = count - collapsed;
    columns.fixed = (count > 0 ? gap * (count - 1) : 0) + collapsedWidth * collapsed;
    columns.column =
        expanded < 1 ? 0 : std::max((columns.available - columns.fixed) / expanded, minimumWidth);
    columns.total = columns.fixed + columns.column * std::max(expanded, 0);
    // The half point of slack keeps floating-point error in the division from making an exact fit
    // scroll.
    columns.scrolls = columns.total > columns.available + 0.5;
    return columns;
}
