#pragma once

// Column widths of the horizontal strip: collapsed modules get a fixed narrow column, expanded
// ones share what is left but never get narrower than a readable minimum; when they do not fit,
// the row scrolls sideways.
struct HorizontalColumns {
    static constexpr double gap = 25; // spacing, divider, spacing
    static constexpr double collapsedWidth = 170;
    static constexpr double minimumWidth = 240;

    double available = 0;
    double fixed = 0;
    double column = 0;
    double total = 0;
    bool scrolls = false;

    // `readerWidth` is the strip's width; `count` modules are listed, `collapsed` of them
    // collapsed.
    static HorizontalColumns compute(double readerWidth, int count, int collapsed);

    bool operator==(const HorizontalColumns&) const = default;
};
