#pragma once

// The panel's open-state flags. Only `keepsOpen` and `settingsPresented` hold the panel open;
// the other two describe how the current showing came about.
struct ExpansionState {
    bool keepsOpen = false;
    // Set only through setHovering(); every show, hide, pin toggle and Settings close clears it.
    bool isPeeking = false;
    // Asked for explicitly (shortcut, status item, relay) rather than by the corner pause.
    bool isSummoned = false;
    bool settingsPresented = false;

    ExpansionState() = default;
    explicit ExpansionState(bool keepsOpen)
        : keepsOpen(keepsOpen) {}

    bool isExpanded() const;
    bool showsHandleControl() const;

    void clickHandle();
    void collapse();
    void setHovering(bool hovering);
    void setSettingsPresented(bool presented);
    void setSummoned(bool summoned);

    bool operator==(const ExpansionState&) const = default;
};
