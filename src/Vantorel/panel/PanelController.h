#pragma once

#include "ExpansionState.h"
#include "HotKey.h"
#include "PanelLayout.h"
#include "PanelPlatform.h"
#include "PanelResize.h"
#include "PanelViewHost.h"
#include "PanelWindow.h"
#include "PanelWindowPolicy.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QVariantAnimation>

#include <chrono>
#include <memory>
#include <optional>

class PanelModel;

class UserDefaults;

// When the panel opens, on which display and with which frame, how it grows in and shrinks out,
// when it stays and when it goes, and which program gets the focus back afterwards. Main thread
// only; every wait runs on the platform's clock.
class PanelController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds dwellDelay{300};
    static constexpr std::chrono::milliseconds leaveDelay{300};
    static constexpr std::chrono::milliseconds fadeDuration{150};
    // The window grows from the seed and shrinks back in this time.
    static constexpr std::chrono::milliseconds slideDuration{200};
    static constexpr std::chrono::milliseconds trimDelay{100};
    // The launch has settled when this long has passed without a summon.
    static constexpr std::chrono::milliseconds launchSettleDelay{2000};

    PanelController(PanelModel& model, UserDefaults& defaults, PanelPlatform& platform,
                    QObject* parent = nullptr);
    ~PanelController() override;

    // The shortcut's and the status item's action.
    void toggle();
    // Opens the panel on the display the platform picks for a summon.
    void show();
    void hide();
    void togglePin();
    // Re-evaluates the corner pause, the leave delay and the Escape watch, asking the platform
    // where the pointer is now as far as it can tell.
    void pointerChanged();
    // A mouse button was released outside the panel, in another program.
    void outsideClick();
    void activateFromPanelClick();
    void otherApplicationActivated(qint32 pid);
    // A summon relay for `pid`; 0 means whichever instance owns the panel.
    // A relay for another process is ignored; returns whether this one was meant.
    bool summoned(qint32 pid);
    // Re-applies the Always on Top policy to the window.
    void applyWindowMode();
    void screensChanged();
    void lockEngaged();
    // The panel's side of the settings window opening and closing.
    void settingsOpened();
    void settingsClosed();

    // The resize strips report the total drag since it began; `done` on the final report.
    void resize(double delta, bool done);
    void resizeHeight(double delta, bool done);
    void resizeCorner(QSizeF delta, bool done);
    void resetHeight();
    void changeLayout(PanelLayout layout);

    void suspendSampling();
    void resumeSampling();
    // Ends every pending wait and gives the Escape key back; at termination.
    void cancelTasks();

    bool visible() const { return m_visible; }
    bool animating() const { return m_animating; }
    const ExpansionState& expansion() const { return m_expansion; }
    bool escapeArmed() const { return m_escape.armed(); }
    // The window while the panel is shown or closing.
    PanelWindow* window() const { return m_window; }
    std::optional<PanelDisplay> screen() const { return m_screen; }
    double width() const { return m_resize.width(); }
    PanelLayout layout() const { return m_resize.layout(); }
    std::optional<double> height() const { return m_resize.height(); }
    // The panel's frame on `display` for the current width, layout and height, in global
    // coordinates.
    QRect frame(const PanelDisplay& display) const;
    // The rectangle the panel grows from on `display`.
    QRect seed(const PanelDisplay& display) const;

signals:
    void visibleChanged(bool visible);

private:
    using Layouts = PanelLayoutPreferences<UserDefaults>;

    QList<PanelDisplay> displays() const { return m_platform.displays->displays(); }
    double primaryHeight() const;
    // The display the panel was shown on, while it is still connected.
    std::optional<PanelDisplay> shownDisplay() const;

    void chooseLayout(const PanelDisplay& display);
    bool lockedNow() const;
    void showFromCorner(const QString& displayKey);
    void open(const PanelDisplay& display, bool hover);
    // The sensors reported the pointer over or away from the panel, or in or out of a corner.
    void pointerMoved();
    void judgePointer(bool overPanel, bool inShownCorner);
    void timeDwell();
    void escapeWanted(bool wanted);
    void escapePressed();
    bool reducedMotion() const;
    PanelWindow* ensurePanel();
    void releasePanel();
    void relieveMemory(bool afterPanel);
    void restorePreviousFocus();
    void closeNow();
    void animate(const QRect& target, bool opening, bool reduced);
    void opened();
    void closed();
    void wait(std::chrono::milliseconds delay, std::function<void()> then);
    void setFrame(const QRect& frame);
    void slide(const QRect& target);
    void fadeWindow(double opacity);
    // Whether a resize may act: visible, settled, with its window and display.
    bool resizable() const;
    void drag(PanelResize::Edge edge, QSizeF delta, bool done);

    PanelModel& m_model;
    PanelPlatform& m_platform;
    PanelViewHost m_views;
    QPointer<PanelWindow> m_window;
    qint64 m_panelGeneration = 0;
    ExpansionState m_expansion;
    EscapeKey m_escape;
    std::unique_ptr<ClockTimer> m_dwell;
    std::unique_ptr<ClockTimer> m_leave;
    std::unique_ptr<ClockTimer> m_transition;
    std::unique_ptr<ClockTimer> m_trim;
    std::unique_ptr<ClockTimer> m_launchSettle;
    bool m_firstUseMemoryHeld = true;
    std::optional<QString> m_dwellScreen;
    std::optional<PanelDisplay> m_screen;
    // Where the sensors last saw the pointer: over the panel, in the corner of a display.
    bool m_overPanel = false;
    std::optional<QString> m_corner;
    // The frame the window was last placed at.
    QRect m_frame;
    PanelFocusReturn m_focusReturn;
    std::optional<qint32> m_previousApplication;
    bool m_visible = false;
    bool m_animating = false;
    PanelResize m_resize;
    Layouts m_layoutPreferences;
    QVariantAnimation m_frameAnimation;
    QVariantAnimation m_opacityAnimation;
};
