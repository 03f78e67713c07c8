#pragma once

#include "PlatformLayer.h"

#include "PanelPlatform.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Ownership of the panel by one process per user and graphical session (X display and session
// bus). The exclusive lock on the session's lock file is the ownership; the kernel drops it when
// the process ends, however it ends.
class SingleInstanceOwner {
public:
    // Whether a process's arguments (without the program path) select a one-shot mode rather
    // than the application.
    using ModeTest = std::function<bool(const QStringList& arguments)>;

    // What a later launch asks the running instance to show.
    enum class Request { panel, settings };

    // Returns the owner, or none when another instance runs (it has been asked to show the
    // `request`ed window) or the lock file cannot be made; then this process must exit. Processes
    // whose arguments select a mode are not instances.
    static std::unique_ptr<SingleInstanceOwner> acquire(const ModeTest& selectsMode,
                                                        Request request = Request::panel);
    // <data home>/studio.hushwell.vantorel/instance-<session digest>.lock
    static QString lockPath();
    // The name of the lock file that settles ownership within a session (SingleInstanceDecision).
    static QString lockName(const QByteArray& session);
    // Asks the instance `pid` (0: whichever holds the lock) to show its panel, or its settings
    // window, on the session bus.
    static void relay(qint32 pid, QDBusConnection bus = QDBusConnection::sessionBus(),
                      Request request = Request::panel);

    ~SingleInstanceOwner();
    SingleInstanceOwner(const SingleInstanceOwner&) = delete;
    SingleInstanceOwner& operator=(const SingleInstanceOwner&) = delete;

private:
    explicit SingleInstanceOwner(int descriptor)
        : m_descriptor(descriptor) {}
    int m_descriptor;
};

// The receiving end of the relay: turns each summon signal on the bus into `summoned(pid)`, and
// each settings signal into `settingsSummoned(pid)`.
class SummonReceiver : public SummonSource {
    Q_OBJECT
public:
    explicit SummonReceiver(QDBusConnection bus = QDBusConnection::sessionBus(),
                            QObject* parent = nullptr);

private slots:
    void receive(int pid);
    void receiveSettings(int pid);
};
