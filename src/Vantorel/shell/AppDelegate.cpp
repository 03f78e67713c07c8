/*
 * Builds the running instance's parts in order of dependence and joins them by signals and
 * callbacks. The constructor makes only the model; launching adds the controller, the tray item,
 * the shortcut, the recorder and the settings host. Requests from the views leave the model as
 * signals, while tray clicks, the shortcut and relays from other launches come in through
 * callbacks and the summon source, and they meet at the controller or the delegate. Methods that
 * use the controller need a launch first, since it is null until then. m_launched makes a second
 * launch while running, or a second termination, return at once.
 */
#include "AppDelegate.h"

#include "HotKey.h"
#include "Logging.h"
#include "PanelController.h"
#include "PanelModel.h"
#include "SettingsHost.h"
#include "ShortcutRecorder.h"
#include "StatusItemController.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
// A relay names the instance it is for, or 0 for whichever owns the panel.
bool meantForThis(qint32 pid) {
    // In process 4210, a pid of 0 or 4210 passes and 4211 does not.
    return pid == 0 || pid == qint32(QCoreApplication::applicationPid());
}
} // namespace

// The clock is taken from m_platform because the parameter has been moved from by then. This
// relies on m_platform being declared before m_model.
AppDelegate::AppDelegate(UserDefaults& defaults, PanelPlatform platform,
                         std::unique_ptr<LoginItem> loginItem, ModuleSources sources,
                         QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_platform(std::move(platform))
    , m_model(std::make_unique<PanelModel>(defaults, std::move(loginItem), std::move(sources),
                                           *m_platform.clock)) {}

// Termination runs while the members still exist. They then go in reverse order of declaration, so
// the settings host, the recorder and the shortcut are destroyed before the controller and the
// model they were given.
AppDelegate::~AppDelegate() {
    applicationWillTerminate();
}

// The status item's and the shortcut's callbacks hold the delegate weakly and do nothing once it
// is gone; the model's requests are connected with the controller or the delegate as context, so
// they go with either.
void AppDelegate::applicationDidFinishLaunching() {
    if (m_launched)
        return;
    m_launched = true;
    QPointer<AppDelegate> self(this);
    // Wraps a body that takes the delegate into a callback that takes only the remaining
    // arguments.
    auto weakly = [self](auto body) {
        return [self, body](auto&&... arguments) {
            if (self)
                body(*self, std::forward<decltype(arguments)>(arguments)...);
        };
    };

    connect(m_platform.summons.get(), &SummonSource::summoned, this, &AppDelegate::summoned);

    m_controller = std::make_unique<PanelController>(*m_model, m_defaults, m_platform);
    PanelModel& model = *m_model;
    PanelController* controller = m_controller.get();
    connect(&model, &PanelModel::pinRequested, controller, &PanelController::togglePin);
    connect(&model, &PanelModel::settingsRequested, this, &AppDelegate::settingsRequested);
    connect(&model, &PanelModel::resizeRequested, controller, &PanelController::resize);
    connect(&model, &PanelModel::resizeHeightRequested, controller, &PanelController::resizeHeight);
    connect(&model, &PanelModel::resizeCornerRequested, controller, &PanelController::resizeCorner);
    connect(&model, &PanelModel::heightResetRequested, controller, &PanelController::resetHeight);
    connect(&model, &PanelModel::layoutRequested, controller, &PanelController::changeLayout);
    connect(&model, &PanelModel::quitRequested, this, [] { QCoreApplication::quit(); });

    // No updater on this platform: the switch reads off and nothing listens to it.
    model.setAutomaticUpdateChecks(m_updates.hasController());
    // m_status is read when the signal arrives, not here, so the switch must not be assigned
    // before the tray item is made below.
    connect(&model, &PanelModel::showMenuBarAssigned, this, [this] {
        m_status->setEnabled(m_model->showMenuBar());
        updateStatus();
    });
    connect(&model, &PanelModel::alwaysOnTopAssigned, controller,
            &PanelController::applyWindowMode);

    auto toggle = weakly([](AppDelegate& d) { d.m_controller->toggle(); });
    m_status = std::make_unique<StatusItemController>(
        toggle, weakly([](AppDelegate& d) {
            // A hidden, unpinned panel is shown before it is pinned. If it is already pinned the
            // menu entry reads Unpin, and a hidden panel is not brought up just to release it.
            if (!d.m_controller->visible() && !d.m_model->pinned())
                d.m_controller->show();
            d.m_controller->togglePin();
        }),
        weakly([](AppDelegate& d) { emit d.settingsRequested(); }));
    m_status->setEnabled(model.showMenuBar());
    // Gives the new item its first state; the connections below only report later changes.
    updateStatus();
    connect(m_controller.get(), &PanelController::visibleChanged, this, &AppDelegate::updateStatus);
    connect(m_model.get(), &PanelModel::pinnedChanged, this, &AppDelegate::updateStatus);

    // The result may be null, which counts as an unavailable shortcut just as a failed
    // registration does. It gets the same toggle as the tray icon, so both act alike.
    m_hotKey = HotKey::make(*m_platform.keys, m_defaults, toggle);
    // Where the desktop binds shortcuts itself, its binding launches the program, which summons.
    if (!m_platform.keys->desktopBindsShortcuts() && (!m_hotKey || !m_hotKey->registered())) {
        model.setShortcutError(ShortcutRecorder::unavailable);
        qCWarning(logHotKey, "shortcut error: %s", qUtf8Printable(ShortcutRecorder::unavailable));
    }
    // The model gets the shortcut even when registering it failed, beside the error set above.
    if (m_hotKey)
        model.setShortcut(m_hotKey->shortcut());
    // The recorder keeps to the shortcut by plain pointer, possibly null, so m_hotKey has to
    // outlive it.
    m_recorder =
        std::make_unique<ShortcutRecorder>(model, m_defaults, m_hotKey.get(), *m_platform.keys);
    connect(&model, &PanelModel::recordRequested, m_recorder.get(), &ShortcutRecorder::begin);
    m_settings = std::make_unique<SettingsHost>(model, *controller, m_defaults, *m_platform.clock,
                                                *m_recorder);
    // The tray menu and the model both raise the delegate's own signal, so this one connection
    // opens the window for either.
    connect(this, &AppDelegate::settingsRequested, this, &AppDelegate::showSettings);
    SummonSource* summons = m_platform.summons.get();
    connect(summons, &SummonSource::settingsSummoned, this, [this](qint32 pid) {
        if (meantForThis(pid))
            showSettings();
    });
    connect(summons, &SummonSource::toggleSummoned, this, [this](qint32 pid) {
        if (meantForThis(pid))
            m_controller->toggle();
    });
    connect(summons, &SummonSource::hideSummoned, this, [this](qint32 pid) {
        if (meantForThis(pid))
            m_controller->hide();
    });
    connect(summons, &SummonSource::quitSummoned, this, [](qint32 pid) {
        if (meantForThis(pid))
            QCoreApplication::quit();
    });

    connect(m_platform.sleep.get(), &SleepSource::sleeping, this, &AppDelegate::suspendSampling);
    connect(m_platform.sleep.get(), &SleepSource::woke, this, &AppDelegate::resumeSampling);

    // Comes after the connections, so whatever it sets off finds its receivers in place.
    model.configureSampling();
    qCInfo(logInstance, "launched");
}

void AppDelegate::updateStatus() {
    m_status->update(m_controller->visible(), m_model->pinned());
}

void AppDelegate::summoned(qint32 pid) {
    // The pid goes on to the controller, unlike the other relays, which are filtered at their
    // connections. Only a summons the controller accepts is logged.
    if (m_controller->summoned(pid))
        qCInfo(logInstance, "summoned by relay for pid %d", pid);
}

void AppDelegate::showSettings() {
    // Null before launch and again after termination, when a request does nothing.
    if (m_settings)
        m_settings->show();
}

void AppDelegate::suspendSampling() {
    m_controller->suspendSampling();
}

void AppDelegate::resumeSampling() {
    m_controller->resumeSampling();
}

// Stops the work first, then drops the settings window, then cuts the incoming signals. The model,
// the controller and the tray item stay until the destructor, whose own call here returns early
// because m_launched is already false.
void AppDelegate::applicationWillTerminate() {
    if (!m_launched)
        return;
    m_launched = false;
    m_controller->suspendSampling();
    m_model->storageStats()->shutdown();
    m_controller->cancelTasks();
    m_settings.reset();
    // Without these two, a late relay could still reach a closing instance, or waking from sleep
    // could start the sampling stopped above.
    m_platform.summons->disconnect(this);
    disconnect(m_platform.sleep.get(), nullptr, this, nullptr);
    m_controller->stopListening();
}
