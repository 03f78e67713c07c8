#pragma once

#include "ExpansionState.h"

#include <QString>

#include <optional>

// What the pointer means for the panel, from what the platform tells of it: whether it is over the
// panel's window, and whether it is in the corner of a display.
namespace PanelPointer {

// What becomes of the corner pause while the panel is hidden.
enum class Dwell {
    // As it is: none, or the one timed in the pointer's corner.
    keep,
    // A new pause in the pointer's corner, ending any other.
    start,
    cancel,
};
// `corner`: the display whose corner the pointer is in; `timed`: the one a pause is timed in;
// `closing`: the panel is still shrinking out, and no pause begins before it has gone.
Dwell dwell(const std::optional<QString>& corner, const std::optional<QString>& timed,
            bool closing);

// What the pointer means for a shown panel.
struct Shown {
    // Escape is watched while the pointer is over the panel, not while Settings is open.
    bool watchesEscape = false;
    // The panel stays; otherwise it closes once the pointer has been away for the leave delay.
    bool stays = false;

    bool operator==(const Shown&) const = default;
};
// `inCorner`: the pointer is in the corner of the panel's own display. Only the pin and the
// settings window among the expansion's flags hold the panel, besides a resize drag.
Shown shown(bool overPanel, bool inCorner, const ExpansionState& expansion, bool dragging);

} // namespace PanelPointer
