/*
 * Hands the column widths worked out by HorizontalColumns to QML as a map, whose string keys the
 * views read.
 */
#include "StripColumns.h"

#include "HorizontalColumns.h"

QVariantMap StripColumns::compute(double readerWidth, int count, int collapsed) const {
    const HorizontalColumns columns = HorizontalColumns::compute(readerWidth, count, collapsed);
    return {{"available", columns.available},
            {"fixed", columns.fixed},
            {"column", columns.column},
            {"total", columns.total},
            {"scrolls", columns.scrolls}};
}
