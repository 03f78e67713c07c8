#pragma once

#include "SettingsWindow.h"

#include <QObject>
#include <QPointer>

class Clock;
class PanelController;
class PanelModel;
class ShortcutRecorder;
class UserDefaults;

// Opens the settings window, reuses it while it is open and releases it with its view when it is
// closed, so the next opening builds a fresh one. Main thread only.
class SettingsHost : public QObject {
    Q_OBJECT
public:
    SettingsHost(PanelModel& model, PanelController& controller, UserDefaults& defaults,
                 Clock& clock, ShortcutRecorder& recorder, QObject* parent = nullptr);
    ~SettingsHost() override;

    // Creates the window or reuses the open one, centres it on the display under the pointer and
    // brings it to the front with the keyboard focus.
    void show();
    // The open window; null while Settings is closed.
    SettingsWindow* window() const { return m_window; }

private:
    void closing();

    PanelModel& m_model;
    PanelController& m_controller;
    UserDefaults& m_defaults;
    Clock& m_clock;
    ShortcutRecorder& m_recorder;
    QPointer<SettingsWindow> m_window;
    // A closed window until the event loop deletes it.
    QPointer<SettingsWindow> m_closed;
};
