/*
 * Tracks why the panel is open as independent flags; it stays expanded while at least one of them
 * is set.
 */
#include "ExpansionState.h"

bool ExpansionState::isExpanded() const {
    return keepsOpen || isPeeking || isSummoned || settingsPresented;
}

bool ExpansionState::showsHandleControl() const {
    return !keepsOpen && !isSummoned && !settingsPresented;
}

void ExpansionState::clickHandle() {
    keepsOpen = true;
    isPeeking = false;
}

void ExpansionState::collapse() {
    keepsOpen = false;
    isPeeking = false;
}

void ExpansionState::setHovering(bool hovering) {
    // A pinned panel is open anyway; hovering over it is no peek.
    isPeeking = hovering && !keepsOpen;
}

void ExpansionState::setSettingsPresented(bool presented) {
    settingsPresented = presented;
    // The peek ends with the settings, so only a pin or a summons can still hold the panel open.
    if (!presented)
        isPeeking = false;
}

void ExpansionState::setSummoned(bool summoned) {
    isSummoned = summoned;
    if (!summoned)
        isPeeking = false;
}
