#include "PanelController.h"

#include "Appearance.h"
#include "Logging.h"
#include "PanelGeometry.h"
#include "PanelModel.h"
#include "PanelPointer.h"
#include "PanelWindow.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QElapsedTimer>

#include <utility>

namespace {

qint32 ownPid() {
    return qint32(QCoreApplication::applicationPid());
}

} // namespace

PanelController::PanelController(PanelModel& model, UserDefaults& defaults, PanelPlatform& platform,
                                 QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_platform(platform)
    , m_expansion(model.pinned())
    , m_escape(*platform.keys, [this] { escapePressed(); })
    , m_resize(defaults)
    , m_layoutPreferences(defaults) {
    connect(m_platform.hotZones.get(), &HotZoneSensor::entered, this, [this](const QString& key) {
        m_corner = key;
        pointerMoved();
    });
    connect(m_platform.hotZones.get(), &HotZoneSensor::left, this, [this](const QString& key) {
        if (m_corner == key)
            m_corner.reset();
        pointerMoved();
    });
    connect(m_platform.surface.get(), &PanelWindowSurface::entered, this, [this] {
        m_overPanel = true;
        pointerMoved();
    });
    connect(m_platform.surface.get(), &PanelWindowSurface::left, this, [this] {
        m_overPanel = false;
        pointerMoved();
    });
    connect(m_platform.surface.get(), &PanelWindowSurface::clickedOutside, this,
            &PanelController::outsideClick);
    connect(m_platform.windows.get(), &WindowSystem::activated, this,
            &PanelController::otherApplicationActivated);
    connect(m_platform.displays.get(), &DisplaySource::changed, this,
            &PanelController::screensChanged);
    if (m_platform.lock)
        connect(m_platform.lock.get(), &ScreenLock::engaged, this, &PanelController::lockEngaged);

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
    m_launchSettle = m_platform.clock->after(launchSettleDelay, [this] { relieveMemory(false); });
}

PanelController::~PanelController() {
    cancelTasks();
    delete m_window.data();
}

// Geometry.

double PanelController::primaryHeight() const {
    return PanelGeometry::primaryHeight(displays());
}

std::optional<PanelDisplay> PanelController::shownDisplay() const {
    return m_screen ? PanelGeometry::connected(displays(), m_screen->key) : std::nullopt;
}

QRect PanelController::frame(const PanelDisplay& display) const {
    return m_resize.frame(display, primaryHeight());
}

QRect PanelController::seed(const PanelDisplay& display) const {
    return PanelGeometry::screenSeed(frame(display), primaryHeight());
}

void PanelController::chooseLayout(const PanelDisplay& display) {
    const PanelLayout layout = m_layoutPreferences.layout(display.key);
    m_model.setLayout(layout);
    m_model.setLayoutScreenName(display.name);
    m_resize.useLayout(layout, display.key);
}

// Showing and hiding.

void PanelController::toggle() {
    if (m_visible)
        hide();
    else
        show();
}

// Nothing of the machine is shown over a locker.
bool PanelController::lockedNow() const {
    if (!m_platform.lock || !m_platform.lock->locked())
        return false;
    qCDebug(logPanel, "not shown: the session is locked");
    return true;
}

void PanelController::show() {
    if (m_visible || lockedNow())
        return;
    if (const std::optional<PanelDisplay> display = m_platform.surface->summonDisplay(displays()))
        open(*display, false);
}

void PanelController::showFromCorner(const QString& displayKey) {
    if (m_visible || lockedNow())
        return;
    if (const std::optional<PanelDisplay> display =
            PanelGeometry::connected(displays(), displayKey))
        open(*display, true);
}

void PanelController::open(const PanelDisplay& display, bool hover) {
    QElapsedTimer summon;
    summon.start();
    m_screen = display;
    chooseLayout(display);
    const QRect target = frame(display);
    m_leave.reset();
    m_transition.reset();

    PanelWindow* window = ensurePanel();
    if (m_expansion.settingsPresented)
        m_platform.windows->applyLevel(*window, PanelWindowPolicy::Level::normal);

    m_visible = true;
    emit visibleChanged(true);
    m_expansion.isPeeking = false;
    m_expansion.setSummoned(!hover);

    m_model.setContentVisible(false);
    m_model.setModulesMounted(true);
    window->mountContent(m_views, m_model);

    m_frameAnimation.stop();
    m_opacityAnimation.stop();
    window->setOpacity(1);
    const bool reduced = reducedMotion();
    setFrame(reduced ? target : seed(display));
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
    qCDebug(logPanel, "shown on %s at %d,%d %dx%d (%s)", qUtf8Printable(display.key), target.x(),
            target.y(), target.width(), target.height(), hover ? "corner" : "summoned");

    // A new window: the pointer is over it only as far as the platform says now.
    m_overPanel = m_platform.surface->pointerWithin(target).value_or(false);
    escapeWanted(m_overPanel && !m_expansion.settingsPresented);
    animate(target, true, reduced);
}

void PanelController::hide() {
    if (!m_visible)
        return;
    m_model.stopSampling();
    m_visible = false;
    emit visibleChanged(false);
    m_dwell.reset();
    m_dwellScreen.reset();
    m_leave.reset();
    m_transition.reset();
    m_expansion.isPeeking = false;
    m_expansion.setSummoned(false);
    escapeWanted(false);
    qCDebug(logPanel, "hiding");
    if (!m_window)
        return;
    if (const std::optional<PanelDisplay> display = shownDisplay())
        animate(seed(*display), false, reducedMotion());
    else
        closeNow();
}

void PanelController::closeNow() {
    // Also when a display loss ends an opening half-way.
    m_animating = false;
    m_frameAnimation.stop();
    m_opacityAnimation.stop();
    m_window->hide();
    m_model.setModulesMounted(false);
    m_model.stats().resetDisplays();
    releasePanel();
    qCDebug(logPanel, "closed");
}

bool PanelController::reducedMotion() const {
    return Appearance::instance().reduceMotion();
}

void PanelController::wait(std::chrono::milliseconds delay, std::function<void()> then) {
    m_transition = m_platform.clock->after(delay, std::move(then));
}

void PanelController::setFrame(const QRect& frame) {
    m_frame = frame;
    m_platform.surface->place(*m_window, frame, *m_screen);
    m_window->layOut(frame.size());
}

void PanelController::slide(const QRect& target) {
    m_frameAnimation.stop();
    m_frameAnimation.setDuration(int(slideDuration.count()));
    m_frameAnimation.setStartValue(m_frame);
    m_frameAnimation.setEndValue(target);
    m_frameAnimation.start();
}

void PanelController::fadeWindow(double opacity) {
    m_opacityAnimation.stop();
    m_opacityAnimation.setDuration(int(fadeDuration.count()));
    m_opacityAnimation.setStartValue(m_window->opacity());
    m_opacityAnimation.setEndValue(opacity);
    m_opacityAnimation.start();
}

// The animations only draw the way there; each step ends by setting its end state, so the
// outcome does not depend on how many animation frames were drawn.
void PanelController::animate(const QRect& target, bool opening, bool reduced) {
    if (!m_window)
        return;
    m_animating = true;
    if (opening) {
        if (reduced)
            fadeWindow(1);
        else
            slide(target);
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

void PanelController::opened() {
    m_animating = false;
    if (!m_visible)
        return;
    qCDebug(logPanel, "opened");
    m_model.setSampling(true);
    m_model.stats().start();
    m_model.configureSampling();
}

void PanelController::closed() {
    if (!m_window)
        return;
    closeNow();
    m_animating = false;
}

PanelWindow* PanelController::ensurePanel() {
    if (m_window)
        return m_window;
    ++m_panelGeneration;
    // Summoned before the launch settled: the first close gives its memory back instead.
    m_launchSettle.reset();
    const PanelWindowPolicy policy(m_model.alwaysOnTop());
    auto* window = new PanelWindow(policy, m_platform.windows->composited());
    window->setTitle(QStringLiteral("Vantorel"));
    QPointer<PanelController> self(this);
    window->onEscape = [self] {
        if (self)
            self->hide();
    };
    window->onActivateClick = [self] {
        if (self)
            self->activateFromPanelClick();
    };
    m_platform.windows->applyLevel(*window, policy.level());
    m_window = window;
    return window;
}

void PanelController::releasePanel() {
    restorePreviousFocus();
    if (m_window) {
        m_window->unmountContent();
        m_window->hide();
        m_window->deleteLater();
        m_window = nullptr;
    }
    const qint64 generation = m_panelGeneration;
    m_trim = m_platform.clock->after(trimDelay, [this, generation] {
        if (!m_visible && generation == m_panelGeneration)
            relieveMemory(true);
    });
}

// The closed view's script objects and free heap pages go back at every rest. Mapped file pages go
// back at the launch's rest and at the first close, not later: a summon after that maps again
// only what every summon needs.
void PanelController::relieveMemory(bool afterPanel) {
    m_launchSettle.reset();
    m_views.collectGarbage();
    if (m_platform.relieveMemory)
        m_platform.relieveMemory();
    if (m_firstUseMemoryHeld && m_platform.releaseFirstUseMemory)
        m_platform.releaseFirstUseMemory();
    if (afterPanel)
        m_firstUseMemoryHeld = false;
}

void PanelController::restorePreviousFocus() {
    const std::optional<qint32> front = m_platform.windows->activePid();
    if (front == ownPid()) {
        const std::optional<qint32> target = m_focusReturn.consumeTarget(front, ownPid(), true);
        if (target && m_previousApplication == target)
            m_platform.windows->activate(*target);
    }
    m_focusReturn.cancel();
    m_previousApplication.reset();
}

// The pointer.

void PanelController::escapeWanted(bool wanted) {
    if (wanted != m_escape.armed())
        m_escape.setArmed(wanted);
}

void PanelController::escapePressed() {
    if (m_model.recording() || m_expansion.settingsPresented)
        return;
    hide();
}

void PanelController::pointerChanged() {
    if (!m_visible || !m_window) {
        judgePointer(m_overPanel, false);
        return;
    }
    const bool overPanel = m_platform.surface->pointerWithin(m_frame).value_or(m_overPanel);
    const std::optional<PanelDisplay> display = shownDisplay();
    judgePointer(overPanel, display && m_platform.hotZones->contains(display->key));
}

void PanelController::pointerMoved() {
    judgePointer(m_overPanel, m_corner && m_screen && *m_corner == m_screen->key);
}

void PanelController::judgePointer(bool overPanel, bool inShownCorner) {
    if (!m_visible) {
        timeDwell();
        return;
    }
    if (!m_window)
        return;
    const PanelPointer::Shown shown =
        PanelPointer::shown(overPanel, inShownCorner, m_expansion, m_resize.dragging());
    escapeWanted(shown.watchesEscape);
    m_dwell.reset();
    m_dwellScreen.reset();
    if (shown.stays) {
        m_leave.reset();
        return;
    }
    if (m_leave)
        return;
    m_leave = m_platform.clock->after(leaveDelay, [this] {
        m_leave.reset();
        hide();
    });
}

void PanelController::timeDwell() {
    switch (PanelPointer::dwell(m_corner, m_dwellScreen, m_animating)) {
    case PanelPointer::Dwell::keep:
        break;
    case PanelPointer::Dwell::cancel:
        m_dwell.reset();
        m_dwellScreen.reset();
        break;
    case PanelPointer::Dwell::start:
        m_dwellScreen = m_corner;
        m_dwell = m_platform.clock->after(dwellDelay, [this, key = *m_corner] {
            if (m_platform.hotZones->contains(key))
                showFromCorner(key);
        });
        break;
    }
}

void PanelController::togglePin() {
    if (m_expansion.keepsOpen)
        m_expansion.collapse();
    else
        m_expansion.clickHandle();
    m_model.storePinned(m_expansion.keepsOpen);
    pointerChanged();
}

void PanelController::outsideClick() {
    if (!m_visible || !m_window)
        return;
    const std::optional<bool> fullScreen =
        m_screen ? m_platform.windows->isFullScreen(m_screen->frame) : std::optional(false);
    if (PanelWindowPolicy(m_model.alwaysOnTop()).hidesForOutsideClick(true, fullScreen))
        hide();
}

// The focus.

void PanelController::activateFromPanelClick() {
    if (m_model.alwaysOnTop() || !m_window)
        return;
    const std::optional<qint32> front = m_platform.windows->activePid();
    if (front) {
        if (*front != ownPid())
            m_previousApplication = front;
        m_focusReturn.willActivate(front, ownPid());
    } else {
        m_focusReturn.cancel();
        m_previousApplication.reset();
    }
    m_window->requestActivate();
}

void PanelController::otherApplicationActivated(qint32 pid) {
    if (pid != ownPid()) {
        m_focusReturn.applicationActivated(pid, ownPid());
        m_previousApplication.reset();
    } else if (!m_focusReturn.previousPID) {
        m_previousApplication.reset();
    }
}

bool PanelController::summoned(qint32 pid) {
    if (pid != 0 && pid != ownPid())
        return false;
    if (m_visible && m_window)
        m_platform.windows->orderFront(*m_window);
    else
        show();
    return true;
}

void PanelController::applyWindowMode() {
    const PanelWindowPolicy policy(m_model.alwaysOnTop());
    if (m_window) {
        m_window->policy = policy;
        m_platform.windows->applyLevel(*m_window, m_expansion.settingsPresented
                                                      ? PanelWindowPolicy::Level::normal
                                                      : policy.level());
    }
    if (policy.alwaysOnTop) {
        m_focusReturn.cancel();
        m_previousApplication.reset();
    }
}

void PanelController::settingsOpened() {
    m_leave.reset();
    m_expansion.setSettingsPresented(true);
    escapeWanted(false);
    const std::optional<PanelDisplay> display = shownDisplay();
    const QList<PanelDisplay> all = displays();
    if (display || !all.isEmpty()) {
        const PanelDisplay& shown = display ? *display : all.constFirst();
        m_model.setLayout(m_layoutPreferences.layout(shown.key));
        m_model.setLayoutScreenName(shown.name);
    }
    if (m_window)
        m_platform.windows->applyLevel(*m_window, PanelWindowPolicy::Level::normal);
}

void PanelController::settingsClosed() {
    m_expansion.setSettingsPresented(false);
    applyWindowMode();
    m_expansion.isPeeking = false;
    pointerChanged();
}

// Displays and sampling.

void PanelController::screensChanged() {
    if (!m_visible)
        return;
    const std::optional<PanelDisplay> display = shownDisplay();
    if (!m_window || !display) {
        hide();
        return;
    }
    m_screen = display;
    m_transition.reset();
    m_frameAnimation.stop();
    m_opacityAnimation.stop();
    m_window->setOpacity(1);
    setFrame(frame(*display));
    m_model.setContentVisible(true);
    // A change during the opening ends it here, so sampling starts as at its end.
    opened();
}

void PanelController::lockEngaged() {
    if (!m_visible)
        return;
    hide();
    // Gone at once rather than sliding out over the locker.
    if (m_window && m_window->isVisible()) {
        m_transition.reset();
        closeNow();
    }
}

void PanelController::suspendSampling() {
    m_model.stats().stop(true);
}

void PanelController::resumeSampling() {
    if (m_visible && !m_animating && m_window && m_window->isVisible())
        m_model.stats().start();
}

void PanelController::cancelTasks() {
    m_dwell.reset();
    m_leave.reset();
    m_transition.reset();
    m_trim.reset();
    m_launchSettle.reset();
    m_frameAnimation.stop();
    m_opacityAnimation.stop();
    m_escape.setArmed(false);
}

// Resizing.

bool PanelController::resizable() const {
    return m_visible && !m_animating && m_window && shownDisplay();
}

void PanelController::drag(PanelResize::Edge edge, QSizeF delta, bool done) {
    if (!resizable())
        return;
    const std::optional<QRect> target =
        m_resize.drag(edge, delta, done, m_frame.size(), *shownDisplay(), primaryHeight());
    if (!target)
        return;
    setFrame(*target);
    if (done)
        pointerChanged();
}

void PanelController::resize(double delta, bool done) {
    drag(PanelResize::Edge::width, QSizeF(delta, 0), done);
}

void PanelController::resizeHeight(double delta, bool done) {
    drag(PanelResize::Edge::height, QSizeF(0, delta), done);
}

void PanelController::resizeCorner(QSizeF delta, bool done) {
    drag(PanelResize::Edge::corner, delta, done);
}

void PanelController::resetHeight() {
    if (!resizable())
        return;
    const PanelDisplay display = *shownDisplay();
    m_resize.resetHeight(display.key);
    setFrame(frame(display));
}

void PanelController::changeLayout(PanelLayout layout) {
    std::optional<PanelDisplay> display = shownDisplay();
    if (!display) {
        const QList<PanelDisplay> all = displays();
        if (all.isEmpty())
            return;
        display = all.constFirst();
    }
    m_layoutPreferences.save(layout, display->key);
    m_model.setLayout(layout);
    m_model.setLayoutScreenName(display->name);
    if (layout == m_resize.layout())
        return;
    m_resize.useLayout(layout, display->key);
    if (resizable())
        setFrame(frame(*display));
}
