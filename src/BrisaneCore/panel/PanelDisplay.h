#pragma once

#include <QRect>
#include <QString>

// One connected display, in Qt's global, device-independent coordinates (origin top-left, y down).
struct PanelDisplay {
    // Stable across restarts and rearrangements; the per-display sizes and layouts are stored
    // under it.
    QString key;
    // The name the user sees in Settings.
    QString name;
    // The full frame and the part not covered by panels and docks.
    QRect frame;
    QRect visibleFrame;

    bool operator==(const PanelDisplay&) const = default;
};
