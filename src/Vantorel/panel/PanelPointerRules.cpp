/*
 * Judges where the pointer is and decides when the panel should open or close, without showing or
 * hiding it. Sensor events update m_corner and m_overPanel and go through moved() to judge(),
 * which times a corner pause while the panel is hidden and a leave wait while it is shown. The
 * outcome leaves as cornerPaused or hideWanted. Alongside, a click into the panel records the
 * program in front, and restorePreviousFocus() hands the focus back from that record.
 */
#include "PanelPointerRules.h"

#include "PanelModel.h"
#include "PanelPointer.h"
#include "PanelPresenter.h"
#include "PanelSizing.h"

#include <QCoreApplication>

namespace {

qint32 ownPid() {
    return qint32(QCoreApplication::applicationPid());
}

} // namespace

PanelPointerRules::PanelPointerRules(PanelModel& model, PanelPlatform& platform,
                                     const PanelPresenter& presenter, const PanelSizing& sizing,
                                     QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_platform(platform)
    , m_presenter(presenter)
    , m_sizing(sizing)
    , m_expansion(model.pinned())
    , m_escape(*platform.keys, [this] { escapePressed(); }) {
    connect(m_platform.hotZones.get(), &HotZoneSensor::entered, this, [this](const QString& key) {
        m_corner = key;
        moved();
    });
    connect(m_platform.hotZones.get(), &HotZoneSensor::left, this, [this](const QString& key) {
        // A late left for another corner is ignored: after entered for B, a left for A keeps B.
        if (m_corner == key)
            m_corner.reset();
        moved();
    });
    connect(m_platform.surface.get(), &PanelWindowSurface::entered, this, [this] {
        m_overPanel = true;
        moved();
    });
    connect(m_platform.surface.get(), &PanelWindowSurface::left, this, [this] {
        m_overPanel = false;
        moved();
    });
    connect(m_platform.surface.get(), &PanelWindowSurface::clickedOutside, this,
            &PanelPointerRules::outsideClick);
    connect(m_platform.windows.get(), &WindowSystem::activated, this,
            &PanelPointerRules::otherApplicationActivated);
}

void PanelPointerRules::showing(bool byCorner) {
    m_leave.reset();
    m_expansion.isPeeking = false;
    m_expansion.setSummoned(!byCorner);
}

void PanelPointerRules::shown(const QRect& target) {
    // A new window: the pointer is over it only as far as the platform says now.
    m_overPanel = m_platform.surface->pointerWithin(target).value_or(false);
    // No leave wait starts here, so a panel summoned with the pointer elsewhere stays until a
    // later event or reconsider() judges it.
    escapeWanted(m_overPanel && !m_expansion.settingsPresented);
}

void PanelPointerRules::hiding() {
    m_dwell.reset();
    m_dwellScreen.reset();
    m_leave.reset();
    m_expansion.isPeeking = false;
    m_expansion.setSummoned(false);
    escapeWanted(false);
}

void PanelPointerRules::togglePin() {
    if (m_expansion.keepsOpen)
        m_expansion.collapse();
    else
        m_expansion.clickHandle();
    m_model.storePinned(m_expansion.keepsOpen);
    reconsider();
}

void PanelPointerRules::settingsOpened() {
    m_leave.reset();
    m_expansion.setSettingsPresented(true);
    escapeWanted(false);
}

void PanelPointerRules::settingsClosed() {
    m_expansion.setSettingsPresented(false);
}

void PanelPointerRules::reconsider() {
    if (!m_presenter.visible() || !m_presenter.window()) {
        judge(m_overPanel, false);
        return;
    }
    // The platform's present answer outranks the last event, which counts only where the platform
    // cannot tell.
    const bool overPanel =
        m_platform.surface->pointerWithin(m_presenter.frame()).value_or(m_overPanel);
    const std::optional<PanelDisplay> display = m_presenter.shownDisplay();
    judge(overPanel, display && m_platform.hotZones->contains(display->key));
}

void PanelPointerRules::moved() {
    const std::optional<PanelDisplay>& display = m_presenter.display();
    judge(m_overPanel, m_corner && display && *m_corner == display->key);
}

void PanelPointerRules::judge(bool overPanel, bool inShownCorner) {
    if (!m_presenter.visible()) {
        timeDwell();
        return;
    }
    if (!m_presenter.window())
        return;
    const PanelPointer::Shown shown =
        PanelPointer::shown(overPanel, inShownCorner, m_expansion, m_sizing.dragging());
    escapeWanted(shown.watchesEscape);
    m_dwell.reset();
    m_dwellScreen.reset();
    if (shown.stays) {
        m_leave.reset();
        return;
    }
    // A wait already running is left alone: with moves outside the panel at 0 and 200 ms, the hide
    // still comes at 300 ms.
    if (m_leave)
        return;
    // Cleared before the signal, since the check above takes any timer left here for a wait still
    // running.
    m_leave = m_platform.clock->after(leaveDelay, [this] {
        m_leave.reset();
        emit hideWanted();
    });
}

void PanelPointerRules::timeDwell() {
    switch (PanelPointer::dwell(m_corner, m_dwellScreen, m_presenter.animating())) {
    case PanelPointer::Dwell::keep:
        break;
    case PanelPointer::Dwell::cancel:
        m_dwell.reset();
        m_dwellScreen.reset();
        break;
    case PanelPointer::Dwell::start:
        m_dwellScreen = m_corner;
        // The key is copied, since m_corner may have changed by the time the wait ends, and the
        // corner is asked again so that a pointer no longer there opens nothing.
        m_dwell = m_platform.clock->after(dwellDelay, [this, key = *m_corner] {
            if (m_platform.hotZones->contains(key))
                emit cornerPaused(key);
        });
        break;
    }
}

void PanelPointerRules::escapeWanted(bool wanted) {
    if (wanted != m_escape.armed())
        m_escape.setArmed(wanted);
}

void PanelPointerRules::escapePressed() {
    if (m_model.recording() || m_expansion.settingsPresented)
        return;
    emit hideWanted();
}

void PanelPointerRules::outsideClick() {
    if (!m_presenter.visible() || !m_presenter.window())
        return;
    const std::optional<PanelDisplay>& display = m_presenter.display();
    // No display counts as not full-screen, which differs from none, the answer of a window system
    // that does not tell.
    const std::optional<bool> fullScreen =
        display ? m_platform.windows->isFullScreen(display->frame) : std::optional(false);
    if (PanelWindowPolicy(m_model.alwaysOnTop()).hidesForOutsideClick(true, fullScreen))
        emit hideWanted();
}

// The focus.

void PanelPointerRules::activateFromPanelClick() {
    if (m_model.alwaysOnTop() || !m_presenter.window())
        return;
    const std::optional<qint32> front = m_platform.windows->activePid();
    if (front) {
        // The own process is no place to return to, so a program remembered earlier stays when
        // this one is already in front.
        if (*front != ownPid())
            m_previousApplication = front;
        m_focusReturn.willActivate(front, ownPid());
    } else {
        m_focusReturn.cancel();
        m_previousApplication.reset();
    }
    m_presenter.window()->requestActivate();
}

// Say program 500 is in front and a click into the panel records it: if the user then moves to
// 700, the record is dropped and closing does not pull 500 forward.
void PanelPointerRules::otherApplicationActivated(qint32 pid) {
    if (pid != ownPid()) {
        m_focusReturn.applicationActivated(pid, ownPid());
        m_previousApplication.reset();
    } else if (!m_focusReturn.previousPID) {
        m_previousApplication.reset();
    }
}

void PanelPointerRules::restorePreviousFocus() {
    const std::optional<qint32> front = m_platform.windows->activePid();
    // An unknown front never equals the own process, so then nothing is activated and the records
    // are just cleared.
    if (front == ownPid()) {
        const std::optional<qint32> target = m_focusReturn.consumeTarget(front, ownPid(), true);
        if (target && m_previousApplication == target)
            m_platform.windows->activate(*target);
    }
    m_focusReturn.cancel();
    m_previousApplication.reset();
}

void PanelPointerRules::windowModeApplied(bool alwaysOnTop) {
    // Only Always on Top drops the records; in the other mode a later close still needs them to
    // give the focus back.
    if (!alwaysOnTop)
        return;
    m_focusReturn.cancel();
    m_previousApplication.reset();
}

void PanelPointerRules::cancel() {
    m_dwell.reset();
    m_leave.reset();
    m_escape.setArmed(false);
}
