/*
 * Runs the settings window's life: show() builds or reuses it, and the window's callbacks lead
 * back here when it closes. The controller is told before opening and after closing, so both calls
 * must stay paired.
 */
#include "SettingsHost.h"

#include "Logging.h"
#include "PanelController.h"
#include "PanelModel.h"
#include "PlaceSearch.h"
#include "SettingsWindow.h"
#include "ShortcutRecorder.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

SettingsHost::SettingsHost(PanelModel& model, PanelController& controller, UserDefaults& defaults,
                           Clock& clock, ShortcutRecorder& recorder, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_controller(controller)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_recorder(recorder) {}

SettingsHost::~SettingsHost() {
    delete m_window;
    delete m_closed;
}

void SettingsHost::show() {
    m_controller.settingsOpened();
    m_model.refreshLoginItem();
    if (!m_window) {
        auto* places = new PlaceSearch(m_defaults, m_clock);
        m_window = new SettingsWindow(m_model, m_recorder, *places);
        // The search has to exist before the window that receives it, so it gets its parent
        // afterwards and is then deleted with the window.
        places->setParent(m_window);
        m_window->recordKey = [recorder = &m_recorder](const QKeyEvent& event) {
            return recorder->record(event);
        };
        m_window->onQuit = [model = &m_model] { model->quitPressed(); };
        m_window->onClose = [this] { closing(); };
    }
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    // No screen may contain the pointer; without a primary screen either, the window keeps its
    // position.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        m_window->setScreen(screen);
        m_window->setPosition(area.center() -
                              QPoint(m_window->width() / 2, m_window->height() / 2));
    }
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
    qCInfo(logSettings, "settings shown");
}

// The window and its view go as soon as the close has been delivered.
void SettingsHost::closing() {
    // Ends recording first, so the global shortcut is grabbed again.
    m_recorder.end();
    delete m_closed;
    m_closed = m_window;
    m_window.clear();
    // This runs inside the window's own event handler, so deletion must wait for the event loop.
    if (m_closed)
        m_closed->deleteLater();
    m_controller.settingsClosed();
    qCInfo(logSettings, "settings closed");
}
