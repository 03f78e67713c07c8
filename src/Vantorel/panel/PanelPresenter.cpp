/*
 * Takes one window through opening, staying open and closing. show() makes or reuses it, mounts
 * the view, sets the start frame and calls animate(), which chains timed steps through wait()
 * until opened() starts sampling. hide() with a seed runs a closing chain that ends in closeNow()
 * and release(). The steps share the single timer in m_transition, so a new wait replaces the
 * pending one. setFrame() needs m_window and m_display, so show() sets both first.
 */
#include "PanelPresenter.h"

#include "Appearance.h"
#include "Logging.h"
#include "PanelGeometry.h"
#include "PanelModel.h"

#include <QEasingCurve>

#include <utility>

PanelPresenter::PanelPresenter(PanelModel& model, PanelPlatform& platform, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_platform(platform) {
    m_frameAnimation.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_frameAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (m_window)
            setFrame(v.toRect());
    });
    m_opacityAnimation.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_opacityAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (m_window)
            m_window->setOpacity(v.toDouble());
    });
}

// The window is deleted in the body, so its view is gone before the member m_views takes the QML
// engine down. Neither releasing() nor released() is emitted here.
PanelPresenter::~PanelPresenter() {
    cancel();
    delete m_window.data();
}

std::optional<PanelDisplay> PanelPresenter::shownDisplay() const {
    return m_display ? PanelGeometry::connected(m_platform.displays->displays(), m_display->key)
                     : std::nullopt;
}

void PanelPresenter::show(const PanelDisplay& display, const QRect& target, const QRect& seed,
                          bool underSettings, const QElapsedTimer& summon) {
    m_display = display;
    m_transition.reset();
    PanelWindow* window = ensureWindow();
    if (underSettings)
        m_platform.windows->applyLevel(*window, PanelWindowPolicy::Level::normal);

    m_visible = true;
    emit visibleChanged(true);

    m_model.setContentVisible(false);
    m_model.setModulesMounted(true);
    // Mounted before setFrame() below, because layOut() sizes only a view that exists.
    window->mountContent(m_views, m_model);

    m_frameAnimation.stop();
    m_opacityAnimation.stop();
    window->setOpacity(1);
    const bool reduced = reducedMotion();
    // Reduced motion takes the final frame at once and fades in from opacity 0; otherwise the
    // window starts at the seed, which slide() reads back from m_frame.
    setFrame(reduced ? target : seed);
    if (reduced)
        window->setOpacity(0);
    if (logPanel().isDebugEnabled()) {
        connect(
            window, &QQuickWindow::frameSwapped, this,
            [summon] {
                qCDebug(logPanel, "first frame %.1f ms after summon", summon.nsecsElapsed() / 1e6);
            },
            Qt::SingleShotConnection);
    }
    m_platform.windows->orderFront(*window);
    animate(target, true, reduced);
}

// visible() turns false here, while the window may still be closing. Resetting m_transition keeps
// a half-done opening from reaching opened().
void PanelPresenter::hide(const std::optional<QRect>& seed) {
    m_model.stopSampling();
    m_visible = false;
    emit visibleChanged(false);
    m_transition.reset();
    qCDebug(logPanel, "hiding");
    if (!m_window)
        return;
    if (seed)
        animate(*seed, false, reducedMotion());
    else
        closeNow();
}

void PanelPresenter::closeAtOnce() {
    if (!m_window || !m_window->isVisible())
        return;
    m_transition.reset();
    closeNow();
}

// Dereferences m_window unchecked, so each caller tests it first. The model unmounts its modules
// before release() destroys the view.
void PanelPresenter::closeNow() {
    // Also when a display loss ends an opening half-way.
    m_animating = false;
    m_frameAnimation.stop();
    m_opacityAnimation.stop();
    m_window->hide();
    m_model.setModulesMounted(false);
    m_model.stats().resetDisplays();
    release();
    qCDebug(logPanel, "closed");
}

// Needs an existing window. The timer and both animations stop before the end state is set, or a
// later tick would overwrite the frame or opacity.
void PanelPresenter::settle(const PanelDisplay& display, const QRect& frame) {
    m_display = display;
    m_transition.reset();
    m_frameAnimation.stop();
    m_opacityAnimation.stop();
    m_window->setOpacity(1);
    setFrame(frame);
    m_model.setContentVisible(true);
    // A change during the opening ends it here, so sampling starts as at its end.
    opened();
}

void PanelPresenter::place(const QRect& frame) {
    setFrame(frame);
}

void PanelPresenter::applyPolicy(const PanelWindowPolicy& policy, bool underSettings) {
    if (!m_window)
        return;
    m_window->policy = policy;
    m_platform.windows->applyLevel(*m_window, underSettings ? PanelWindowPolicy::Level::normal
                                                            : policy.level());
}

bool PanelPresenter::reducedMotion() const {
    return Appearance::instance().reduceMotion();
}

void PanelPresenter::wait(std::chrono::milliseconds delay, std::function<void()> then) {
    m_transition = m_platform.clock->after(delay, std::move(then));
}

void PanelPresenter::setFrame(const QRect& frame) {
    m_frame = frame;
    m_platform.surface->place(*m_window, frame, *m_display);
    m_window->layOut(frame.size());
}

// Starts from m_frame, the last frame placed, so a slide that interrupts another continues from
// there without a jump.
void PanelPresenter::slide(const QRect& target) {
    m_frameAnimation.stop();
    m_frameAnimation.setDuration(int(slideDuration.count()));
    m_frameAnimation.setStartValue(m_frame);
    m_frameAnimation.setEndValue(target);
    m_frameAnimation.start();
}

void PanelPresenter::fadeWindow(double opacity) {
    m_opacityAnimation.stop();
    m_opacityAnimation.setDuration(int(fadeDuration.count()));
    m_opacityAnimation.setStartValue(m_window->opacity());
    m_opacityAnimation.setEndValue(opacity);
    m_opacityAnimation.start();
}

// The animations only draw the way there; each step ends by setting its end state, so the
// outcome does not depend on how many animation frames were drawn.
void PanelPresenter::animate(const QRect& target, bool opening, bool reduced) {
    if (!m_window)
        return;
    m_animating = true;
    if (opening) {
        if (reduced)
            fadeWindow(1);
        else
            slide(target);
        // An opening is two waits: 200 ms of sliding, then 150 ms with the content shown, so
        // opened() comes after 350 ms, or 150 + 150 = 300 ms with reduced motion.
        wait(reduced ? fadeDuration : slideDuration, [this, target, reduced] {
            if (!m_window)
                return;
            m_frameAnimation.stop();
            m_opacityAnimation.stop();
            if (reduced)
                m_window->setOpacity(1);
            else
                setFrame(target);
            m_model.setContentVisible(true);
            wait(fadeDuration, [this] { opened(); });
        });
        return;
    }
    m_model.setContentVisible(false);
    // The content gets 150 ms to disappear before the window shrinks or fades. No end frame is set
    // afterwards, since closed() gives the window up.
    wait(fadeDuration, [this, target, reduced] {
        if (!m_window)
            return;
        if (reduced)
            fadeWindow(0);
        else
            slide(target);
        wait(reduced ? fadeDuration : slideDuration, [this] { closed(); });
    });
}

// settle() also lands here; once hide() has cleared m_visible, sampling stays off.
void PanelPresenter::opened() {
    m_animating = false;
    if (!m_visible)
        return;
    qCDebug(logPanel, "opened");
    m_model.setSampling(true);
    m_model.stats().start();
    m_model.configureSampling();
}

void PanelPresenter::closed() {
    if (!m_window)
        return;
    closeNow();
    m_animating = false;
}

PanelWindow* PanelPresenter::ensureWindow() {
    if (m_window)
        return m_window;
    ++m_generation;
    const PanelWindowPolicy policy(m_model.alwaysOnTop());
    auto* window = new PanelWindow(policy, m_platform.windows->composited());
    window->setTitle(QStringLiteral("Vantorel"));
    // The callbacks hold a guarded pointer because a window handed to deleteLater() can outlive
    // the presenter.
    QPointer<PanelPresenter> self(this);
    window->onEscape = [self] {
        if (self)
            emit self->escapePressed();
    };
    window->onActivateClick = [self] {
        if (self)
            emit self->activatingClick();
    };
    m_platform.windows->applyLevel(*window, policy.level());
    m_window = window;
    return window;
}

// window() still returns the window during releasing() and is null by released(). deleteLater()
// lets a release begun inside one of the window's own event handlers finish before the window is
// destroyed.
void PanelPresenter::release() {
    emit releasing();
    if (m_window) {
        m_window->unmountContent();
        m_window->hide();
        m_window->deleteLater();
        m_window = nullptr;
    }
    emit released();
}

void PanelPresenter::suspendSampling() {
    m_model.stats().stop(true);
}

// Does nothing during an opening, as opened() starts the stats itself at its end.
void PanelPresenter::resumeSampling() {
    if (m_visible && !m_animating && m_window && m_window->isVisible())
        m_model.stats().start();
}

void PanelPresenter::cancel() {
    m_transition.reset();
    m_frameAnimation.stop();
    m_opacityAnimation.stop();
}
