#pragma once

#include "PlatformLayer.h"

#include "PanelPlatform.h"

#include <QDBusConnection>
#include <QDBusContext>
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

    // What a later launch asks the running instance for: its panel shown (as a plain launch and
    // --show ask), its settings window, the panel opened or closed, the panel closed, its end.
    enum class Request { panel, settings, toggle, hide, quit };

    // Returns the owner, or none when another instance runs (it has been asked to show the
    // `request`ed window) or the lock file cannot be made; then this process must exit. Processes
    // whose arguments select a mode are not instances.
    static std::unique_ptr<SingleInstanceOwner> acquire(const ModeTest& selectsMode,
                                                        Request request = Request::panel);
    // For the requests that never start an instance: relays `request` to the one that runs and
    // returns true, or returns false when none runs in this session.
    static bool relayToRunning(const ModeTest& selectsMode, Request request);
    // <data home>/studio.hushwell.vantorel/instance-<session digest>.lock
    static QString lockPath();
    // The name of the lock file that settles ownership within a session (SingleInstanceDecision).
    static QString lockName(const QByteArray& session);
    // Sends `request` to the instance `pid` (0: whichever holds the lock) on the session bus.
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

// The receiving end of the relay: turns each signal on the bus into the SummonSource signal of
// its request. A signal whose sender the bus says is another user's is ignored; one whose sender
// has already left (a launch relays and exits) is heard, since the session bus admits no other
// user. A toggle comes with the requester's pid, so that its repeats toggle once.
class SummonReceiver : public SummonSource, protected QDBusContext {
    Q_OBJECT
public:
    explicit SummonReceiver(QDBusConnection bus = QDBusConnection::sessionBus(),
                            QObject* parent = nullptr);

private slots:
    void receive(int pid);
    void receiveSettings(int pid);
    void receiveToggle(int pid, int requester);
    void receiveHide(int pid);
    void receiveQuit(int pid);

private:
    bool fromThisUser() const;
    QList<int> m_toggledFor;
};
