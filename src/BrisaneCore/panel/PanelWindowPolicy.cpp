/*
 * Derives the window's behaviour from the one Always on Top flag, and tracks which process gets
 * the focus back. willActivate() records it, applicationActivated() and cancel() drop it, and
 * consumeTarget() hands it out at most once.
 */
#include "PanelWindowPolicy.h"

PanelWindowPolicy::Level PanelWindowPolicy::level() const {
    return alwaysOnTop ? Level::popUpMenu : Level::normal;
}

bool PanelWindowPolicy::activatesOnClick() const {
    return !alwaysOnTop;
}

bool PanelWindowPolicy::floatsAcrossApplications() const {
    return alwaysOnTop;
}

bool PanelWindowPolicy::hidesForOutsideClick(bool isOutside,
                                             std::optional<bool> inFullScreenSpace) const {
    // An empty optional compares unequal to true, so an unknown space does not hide the panel.
    return !alwaysOnTop && isOutside && inFullScreenSpace == true;
}

void PanelFocusReturn::willActivate(std::optional<qint32> from, qint32 ownPID) {
    // The program activating itself again must not overwrite the application to return to.
    if (from != ownPID)
        previousPID = from;
}

void PanelFocusReturn::applicationActivated(qint32 pid, qint32 ownPID) {
    if (pid != ownPID)
        previousPID.reset();
}

void PanelFocusReturn::cancel() {
    previousPID.reset();
}

std::optional<qint32> PanelFocusReturn::consumeTarget(std::optional<qint32> currentPID,
                                                      qint32 ownPID, bool isActive) {
    const std::optional<qint32> target = previousPID;
    // Cleared before the check, so a refused target cannot turn up at a later close.
    previousPID.reset();
    if (isActive && currentPID == ownPID)
        return target;
    return std::nullopt;
}
