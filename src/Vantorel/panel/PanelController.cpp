/*
 * Opens, closes and resizes the panel by passing each request to its presenter, sizing, pointer
 * rules and memory relief in a fixed order. An open passes the lock check and a display lookup,
 * then open() gets the frame from the sizing, prepares the memory relief and the rules, and lets
 * the presenter show the window. The helpers answer through signals wired in the constructor, so a
 * hide the rules want and one a caller asks for both end in hide(). Whether the panel is shown is
 * read from the presenter, not kept here.
 */
#include "PanelController.h"

#include "Logging.h"
#include "PanelGeometry.h"
#include "PanelModel.h"
#include "PanelWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>

// Members are built in declaration order, so the presenter exists before the sizing, the rules and
// the memory relief that take a reference to it.
PanelController::PanelController(PanelModel& model, UserDefaults& defaults, PanelPlatform& platform,
                                 QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_platform(platform)
    , m_presenter(model, platform)
    , m_sizing(model, defaults, *platform.displays, m_presenter)
    , m_rules(model, platform, m_presenter, m_sizing)
    , m_memory(platform, m_presenter) {
    connect(&m_presenter, &PanelPresenter::visibleChanged, this, &PanelController::visibleChanged);
    connect(&m_presenter, &PanelPresenter::escapePressed, this, &PanelController::hide);
    connect(&m_presenter, &PanelPresenter::activatingClick, this,
            &PanelController::activateFromPanelClick);
    connect(&m_presenter, &PanelPresenter::releasing, &m_rules,
            &PanelPointerRules::restorePreviousFocus);
    connect(&m_presenter, &PanelPresenter::released, this, [this] { m_memory.windowReleased(); });
    connect(&m_rules, &PanelPointerRules::cornerPaused, this, &PanelController::showFromCorner);
    connect(&m_rules, &PanelPointerRules::hideWanted, this, &PanelController::hide);
    connect(m_platform.displays.get(), &DisplaySource::changed, this,
            &PanelController::screensChanged);
    // The lock is optional: without one, lockedNow() answers false and the panel opens freely.
    if (m_platform.lock)
        connect(m_platform.lock.get(), &ScreenLock::engaged, this, &PanelController::lockEngaged);
}

PanelController::~PanelController() {
    cancelTasks();
}

// Showing and hiding.

void PanelController::toggle() {
    if (visible())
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
    if (visible() || lockedNow())
        return;
    const std::optional<PanelDisplay> display =
        m_platform.surface->summonDisplay(m_platform.displays->displays());
    if (display)
        open(*display, false);
}

void PanelController::showFromCorner(const QString& displayKey) {
    if (visible() || lockedNow())
        return;
    const std::optional<PanelDisplay> display =
        PanelGeometry::connected(m_platform.displays->displays(), displayKey);
    if (display)
        open(*display, true);
}

void PanelController::open(const PanelDisplay& display, bool byCorner) {
    QElapsedTimer summon;
    summon.start();
    // The display is chosen before the frame is worked out for it, and the rules learn how the
    // panel was opened before the presenter shows it, because expansion() is read in that same
    // call.
    m_sizing.choose(display);
    const QRect target = m_sizing.frame(display);
    m_memory.showing();
    m_rules.showing(byCorner);
    m_presenter.show(display, target, m_sizing.seed(display), m_rules.expansion().settingsPresented,
                     summon);
    qCDebug(logPanel, "shown on %s at %d,%d %dx%d (%s)", qUtf8Printable(display.key), target.x(),
            target.y(), target.width(), target.height(), byCorner ? "corner" : "summoned");
    m_rules.shown(target);
}

void PanelController::hide() {
    if (!visible())
        return;
    // The rules drop their waits first, so no pending leave outlives the close.
    m_rules.hiding();
    const std::optional<PanelDisplay> display = m_presenter.shownDisplay();
    m_presenter.hide(display ? std::optional(m_sizing.seed(*display)) : std::nullopt);
}

void PanelController::togglePin() {
    m_rules.togglePin();
}

void PanelController::activateFromPanelClick() {
    m_rules.activateFromPanelClick();
}

// True says the relay was meant for this instance, even if the lock or a lack of displays kept the
// panel closed.
bool PanelController::summoned(qint32 pid) {
    if (pid != 0 && pid != qint32(QCoreApplication::applicationPid()))
        return false;
    if (visible() && window())
        m_platform.windows->orderFront(*window());
    else
        show();
    return true;
}

void PanelController::applyWindowMode() {
    const PanelWindowPolicy policy(m_model.alwaysOnTop());
    m_presenter.applyPolicy(policy, m_rules.expansion().settingsPresented);
    m_rules.windowModeApplied(policy.alwaysOnTop);
}

void PanelController::settingsOpened() {
    m_rules.settingsOpened();
    m_sizing.offerLayout();
    m_presenter.applyPolicy(PanelWindowPolicy(m_model.alwaysOnTop()), true);
}

// The settings mark is cleared first because applyWindowMode() reads it, and the pointer is judged
// last so that a panel no longer held can start its leave wait.
void PanelController::settingsClosed() {
    m_rules.settingsClosed();
    applyWindowMode();
    m_rules.reconsider();
}

// Displays, the lock and sampling.

void PanelController::screensChanged() {
    if (!visible())
        return;
    const std::optional<PanelDisplay> display = m_presenter.shownDisplay();
    // Without a window or a shown display there is no frame to settle into, so the panel closes
    // instead.
    if (!window() || !display) {
        hide();
        return;
    }
    m_presenter.settle(*display, m_sizing.frame(*display));
}

void PanelController::lockEngaged() {
    if (!visible())
        return;
    hide();
    // Gone at once rather than sliding out over the locker.
    m_presenter.closeAtOnce();
}

void PanelController::suspendSampling() {
    m_presenter.suspendSampling();
}

void PanelController::resumeSampling() {
    m_presenter.resumeSampling();
}

void PanelController::cancelTasks() {
    m_rules.cancel();
    m_presenter.cancel();
    m_memory.cancel();
}

void PanelController::stopListening() {
    // Disconnected by receiver: the first three signal the rules, the displays this controller.
    // Other listeners to the same objects keep their connections.
    m_platform.hotZones->disconnect(&m_rules);
    m_platform.surface->disconnect(&m_rules);
    m_platform.windows->disconnect(&m_rules);
    m_platform.displays->disconnect(this);
}

// Resizing.

void PanelController::drag(PanelResize::Edge edge, QSizeF delta, bool done) {
    // The sizing gets every report, but only a final one it answers with true leads to a new
    // judgement: the drag no longer holds the panel open, and the pointer may have ended outside
    // it.
    if (m_sizing.drag(edge, delta, done) && done)
        m_rules.reconsider();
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
    m_sizing.resetHeight();
}

void PanelController::changeLayout(PanelLayout layout) {
    m_sizing.changeLayout(layout);
}
