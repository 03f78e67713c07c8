#pragma once

#include "LiveStats.h"
#include "LoginItem.h"
#include "PanelPlatform.h"
#include "Updates.h"

#include <QObject>

#include <memory>

class HotKey;
class PanelController;
class PanelModel;
class SettingsHost;
class ShortcutRecorder;
class StatusItemController;
class UserDefaults;

// The application's delegate: it lives from after the settings migration until the event loop
// has returned, and owns what the running instance is made of.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    // The platform, the login item and the sources are the running system's, or fakes in tests.
    AppDelegate(UserDefaults& defaults, PanelPlatform platform,
                std::unique_ptr<LoginItem> loginItem, ModuleSources sources,
                QObject* parent = nullptr);
    // Tears down as at termination, if that has not happened yet.
    ~AppDelegate() override;

    // Wires the program together; no panel window exists until the first summon.
    void applicationDidFinishLaunching();
    void applicationWillTerminate();

    // A later launch asked an instance to show its panel; `pid` is the instance meant, 0 for
    // whichever owns the lock. Relays meant for another process are ignored.
    void summoned(qint32 pid);
    void suspendSampling();
    void resumeSampling();
    // Opens the settings window, or brings the open one to the front.
    void showSettings();

    PanelModel& model() { return *m_model; }
    PanelController& controller() { return *m_controller; }
    HotKey* hotKey() const { return m_hotKey.get(); }
    StatusItemController* status() const { return m_status.get(); }
    SettingsHost* settings() const { return m_settings.get(); }
    ShortcutRecorder* recorder() const { return m_recorder.get(); }

signals:
    // The user asked for the settings window.
    void settingsRequested();

private:
    void updateStatus();

    UserDefaults& m_defaults;
    PanelPlatform m_platform;
    std::unique_ptr<PanelModel> m_model;
    Updates m_updates;
    std::unique_ptr<PanelController> m_controller;
    std::unique_ptr<StatusItemController> m_status;
    std::unique_ptr<HotKey> m_hotKey;
    std::unique_ptr<ShortcutRecorder> m_recorder;
    std::unique_ptr<SettingsHost> m_settings;
    bool m_launched = false;
};
