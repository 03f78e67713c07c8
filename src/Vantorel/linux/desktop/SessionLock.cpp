#include "SessionLock.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

#include <unistd.h>

namespace {

const QString saverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString saverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString logindService = QStringLiteral("org.freedesktop.login1");
const QString logindSession = QStringLiteral("org.freedesktop.login1.Session");
const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr int timeoutMs = 2000;

// Runs `done` with the reply of an asynchronous call; errors are dropped.
template <class Done>
void whenAnswered(const QDBusConnection& bus, const QDBusMessage& call, QObject* context,
                  Done done) {
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, done](QDBusPendingCallWatcher*) {
                         watcher->deleteLater();
                         const QDBusMessage reply = watcher->reply();
                         if (reply.type() == QDBusMessage::ReplyMessage &&
                             !reply.arguments().isEmpty())
                             done(reply.arguments().constFirst());
                     });
}

} // namespace

SessionLock::SessionLock(std::function<bool()> keyboardHeldElsewhere, QDBusConnection session,
                         QDBusConnection system, QObject* parent)
    : ScreenLock(parent)
    , m_keyboardHeldElsewhere(std::move(keyboardHeldElsewhere))
    , m_session(std::move(session))
    , m_system(std::move(system)) {
    if (m_session.isConnected()) {
        m_session.connect(saverService, saverPath, saverService, QStringLiteral("ActiveChanged"),
                          this, SLOT(saverChanged(bool)));
        // A screen saver that quits or crashes no longer locks anything.
        auto* watcher = new QDBusServiceWatcher(saverService, m_session,
                                                QDBusServiceWatcher::WatchForUnregistration, this);
        connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this,
                [this] { m_saverActive = false; });
        whenAnswered(m_session,
                     QDBusMessage::createMethodCall(saverService, saverPath, saverService,
                                                    QStringLiteral("GetActive")),
                     this, [this](const QVariant& active) { saverChanged(active.toBool()); });
    }
    if (m_system.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            logindService, QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSessionByPID"));
        call << quint32(getpid());
        whenAnswered(m_system, call, this, [this](const QVariant& path) {
            followLogindSession(path.value<QDBusObjectPath>().path());
        });
    }
}

bool SessionLock::locked() const {
    return m_saverActive || m_logindLocked ||
           (m_keyboardHeldElsewhere && m_keyboardHeldElsewhere());
}

void SessionLock::saverChanged(bool active) {
    const bool engaging = active && !m_saverActive;
    m_saverActive = active;
    if (engaging)
        emit engaged();
}

void SessionLock::followLogindSession(const QString& path) {
    if (path.isEmpty())
        return;
    m_system.connect(logindService, path, properties, QStringLiteral("PropertiesChanged"), this,
                     SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
    QDBusMessage call =
        QDBusMessage::createMethodCall(logindService, path, properties, QStringLiteral("Get"));
    call << logindSession << QStringLiteral("LockedHint");
    whenAnswered(m_system, call, this, [this](const QVariant& value) {
        setLogindLocked(value.value<QDBusVariant>().variant().toBool());
    });
}

void SessionLock::sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                           const QStringList&) {
    const QVariant hint = changed.value(QStringLiteral("LockedHint"));
    if (interface == logindSession && hint.isValid())
        setLogindLocked(hint.toBool());
}

void SessionLock::setLogindLocked(bool locked) {
    const bool engaging = locked && !m_logindLocked;
    m_logindLocked = locked;
    if (engaging)
        emit engaged();
}
