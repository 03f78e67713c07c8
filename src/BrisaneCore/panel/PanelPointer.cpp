/*
 * Decides from the pointer's place alone, keeping no state, so the caller passes in the timed
 * corner and the current flags each time.
 */
#include "PanelPointer.h"

PanelPointer::Dwell PanelPointer::dwell(const std::optional<QString>& corner,
                                        const std::optional<QString>& timed, bool closing) {
    if (closing)
        return Dwell::keep;
    if (!corner)
        return Dwell::cancel;
    // `corner` is set here, so an empty `timed` compares unequal and starts a pause.
    return corner == timed ? Dwell::keep : Dwell::start;
}

PanelPointer::Shown PanelPointer::shown(bool overPanel, bool inCorner,
                                        const ExpansionState& expansion, bool dragging) {
    return Shown{.watchesEscape = overPanel && !expansion.settingsPresented,
                 .stays = overPanel || inCorner || expansion.keepsOpen ||
                          expansion.settingsPresented || dragging};
}
