#pragma once

#include <QtGlobal>

#include <optional>

// How the panel window behaves for the Always on Top setting.
struct PanelWindowPolicy {
    // popUpMenu floats above everything, full-screen windows included; normal sits among the
    // user's windows.
    enum class Level { normal, popUpMenu };

    bool alwaysOnTop;

    explicit PanelWindowPolicy(bool alwaysOnTop)
        : alwaysOnTop(alwaysOnTop) {}

    Level level() const;
    // A floating panel works without ever taking the focus.
    bool activatesOnClick() const;
    bool floatsAcrossApplications() const;
    // Only a panel among the user's windows gives way to a click outside it, and only in a
    // full-screen space (elsewhere the leave timer closes it). A space not known to be full-screen
    // (none: the window system does not tell) counts as an ordinary one.
    bool hidesForOutsideClick(bool isOutside, std::optional<bool> inFullScreenSpace) const;

    bool operator==(const PanelWindowPolicy&) const = default;
};

// The application that was frontmost before a click into the panel took the focus, so it gets
// the focus back when the panel closes, unless the user switched applications meanwhile.
struct PanelFocusReturn {
    std::optional<qint32> previousPID;

    // Before the program activates for a click into the panel: remember the frontmost process
    // (none clears), but never the program itself.
    void willActivate(std::optional<qint32> from, qint32 ownPID);
    // Another application taking the focus drops the target.
    void applicationActivated(qint32 pid, qint32 ownPID);
    void cancel();
    // The target, only while the program itself is frontmost and active; clears in every case.
    std::optional<qint32> consumeTarget(std::optional<qint32> currentPID, qint32 ownPID,
                                        bool isActive);

    bool operator==(const PanelFocusReturn&) const = default;
};
