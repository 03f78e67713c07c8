#pragma once

#include "PanelDisplay.h"
#include "PanelPlatform.h"
#include "PanelViewHost.h"
#include "PanelWindow.h"
#include "PanelWindowPolicy.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QVariantAnimation>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class PanelModel;

// The panel's window from a show to its release: made when first shown, grown in from the seed
// (faded in with reduced motion), shrunk back out, placed by the window system at every step,
// and given up once it has gone. The model's content follows it: mounted while the window exists,
// shown once the window has grown, sampled from the end of the opening. Main thread only; every
// wait runs on the platform's clock.
class PanelPresenter : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds fadeDuration{150};
    // The window grows from the seed and shrinks back in this time.
    static constexpr std::chrono::milliseconds slideDuration{200};

    PanelPresenter(PanelModel& model, PanelPlatform& platform, QObject* parent = nullptr);
    ~PanelPresenter() override;

    bool visible() const { return m_visible; }
    bool animating() const { return m_animating; }
    // The window while the panel is shown or closing.
    PanelWindow* window() const { return m_window; }
    // The frame the window was last placed at.
    QRect frame() const { return m_frame; }
    // The display the panel was last shown on, as it was then.
    const std::optional<PanelDisplay>& display() const { return m_display; }
    // That display as it is now, while it is still connected.
    std::optional<PanelDisplay> shownDisplay() const;
    // Counts the windows made, so a wait begun for one window can tell a later one.
    qint64 generation() const { return m_generation; }
    PanelViewHost& views() { return m_views; }

    // Shows the panel on `display`, growing from `seed` into `target`; at the normal level while
    // `underSettings`. `summon` runs from the summon, for the first frame's log line.
    void show(const PanelDisplay& display, const QRect& target, const QRect& seed,
              bool underSettings, const QElapsedTimer& summon);
    // Stops sampling and shrinks the window into `seed`; gone at once without one (the display
    // went).
    void hide(const std::optional<QRect>& seed);
    // A closing window goes at once rather than shrinking out.
    void closeAtOnce();
    // Ends an opening or a closing where it is and puts the open window at `frame` on `display`.
    void settle(const PanelDisplay& display, const QRect& frame);
    // Moves and resizes the open window at once.
    void place(const QRect& frame);
    // The Always on Top policy, with the panel at the normal level while Settings is open.
    void applyPolicy(const PanelWindowPolicy& policy, bool underSettings);

    void suspendSampling();
    void resumeSampling();
    // Ends the pending waits and the animations; at termination.
    void cancel();

signals:
    void visibleChanged(bool visible);
    // Escape, or the cancel key, in the panel's window while it has the keyboard.
    void escapePressed();
    // A click into the panel's window that may give it the focus, before the view handles it.
    void activatingClick();
    // The window is about to go, with the focus still where the panel left it.
    void releasing();
    // The window went.
    void released();

private:
    bool reducedMotion() const;
    PanelWindow* ensureWindow();
    void release();
    void closeNow();
    void animate(const QRect& target, bool opening, bool reduced);
    void opened();
    void closed();
    void wait(std::chrono::milliseconds delay, std::function<void()> then);
    void setFrame(const QRect& frame);
    void slide(const QRect& target);
    void fadeWindow(double opacity);

    PanelModel& m_model;
    PanelPlatform& m_platform;
    PanelViewHost m_views;
    QPointer<PanelWindow> m_window;
    qint64 m_generation = 0;
    std::unique_ptr<ClockTimer> m_transition;
    std::optional<PanelDisplay> m_display;
    QRect m_frame;
    bool m_visible = false;
    bool m_animating = false;
    QVariantAnimation m_frameAnimation;
    QVariantAnimation m_opacityAnimation;
};
