#pragma once

#include "PlatformLayer.h"

#include "PanelPlatform.h"

#include <QDBusConnection>

#include <functional>

// The session counts as locked while the desktop's screen saver (org.freedesktop.ScreenSaver on
// the session bus) is active, while logind's LockedHint is set for this session, or while the
// display server says another program holds the keyboard, as a simple locker does.
class SessionLock : public ScreenLock {
    Q_OBJECT
public:
    // `keyboardHeldElsewhere` asks the display server, when it can tell.
    explicit SessionLock(std::function<bool()> keyboardHeldElsewhere = {},
                         QDBusConnection session = QDBusConnection::sessionBus(),
                         QDBusConnection system = QDBusConnection::systemBus(),
                         QObject* parent = nullptr);

    bool locked() const override;

private slots:
    void saverChanged(bool active);
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                  const QStringList& invalidated);

private:
    void followLogindSession(const QString& path);
    void setLogindLocked(bool locked);

    std::function<bool()> m_keyboardHeldElsewhere;
    QDBusConnection m_session;
    QDBusConnection m_system;
    bool m_saverActive = false;
    bool m_logindLocked = false;
};
