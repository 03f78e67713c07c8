#pragma once

#include "ExpansionState.h"
#include "HotKey.h"
#include "PanelPlatform.h"
#include "PanelWindowPolicy.h"

#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

class PanelModel;
class PanelPresenter;
class PanelSizing;

// When the pointer and the keys open, hold and close the panel: a pause in a display's corner
// opens it; the pointer away from it closes it after a delay, unless the pin, the settings window
// or a resize drag holds it; Escape over it closes it; a click outside closes it in a full-screen
// space. A click into it takes the focus, which goes back when it closes. The pointer is known
// only as far as the platform's sensors tell. Main thread only; every wait runs on the platform's
// clock.
class PanelPointerRules : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds dwellDelay{300};
    static constexpr std::chrono::milliseconds leaveDelay{300};

    PanelPointerRules(PanelModel& model, PanelPlatform& platform, const PanelPresenter& presenter,
                      const PanelSizing& sizing, QObject* parent = nullptr);

    const ExpansionState& expansion() const { return m_expansion; }
    bool escapeArmed() const { return m_escape.armed(); }

    // A show begins, after a pause in a corner or for a summon.
    void showing(bool byCorner);
    // The window began to grow into `target`.
    void shown(const QRect& target);
    void hiding();
    void togglePin();
    void settingsOpened();
    // Settings no longer holds the panel; the pointer is to be reconsidered once the window's
    // level is back.
    void settingsClosed();
    // Re-evaluates the corner pause, the leave delay and the Escape watch, asking the platform
    // where the pointer is now as far as it can tell.
    void reconsider();
    void activateFromPanelClick();
    // Before the panel's window goes: the focus back to the program that had it before a click
    // into the panel took it, unless the user switched programs meanwhile.
    void restorePreviousFocus();
    // The Always on Top setting was applied to the window.
    void windowModeApplied(bool alwaysOnTop);
    // Ends every pending wait and gives the Escape key back; at termination.
    void cancel();

signals:
    // The pointer paused in the corner of the display `displayKey`, and is still there.
    void cornerPaused(const QString& displayKey);
    // The pointer stayed away, Escape was pressed over the panel, or a click outside counts.
    void hideWanted();

private:
    void moved();
    void judge(bool overPanel, bool inShownCorner);
    void timeDwell();
    void escapeWanted(bool wanted);
    void escapePressed();
    void outsideClick();
    void otherApplicationActivated(qint32 pid);

    PanelModel& m_model;
    PanelPlatform& m_platform;
    const PanelPresenter& m_presenter;
    const PanelSizing& m_sizing;
    ExpansionState m_expansion;
    EscapeKey m_escape;
    std::unique_ptr<ClockTimer> m_dwell;
    std::unique_ptr<ClockTimer> m_leave;
    // The display whose corner the pause is timed in.
    std::optional<QString> m_dwellScreen;
    // Where the sensors last saw the pointer: over the panel, in the corner of a display.
    bool m_overPanel = false;
    std::optional<QString> m_corner;
    PanelFocusReturn m_focusReturn;
    std::optional<qint32> m_previousApplication;
};
