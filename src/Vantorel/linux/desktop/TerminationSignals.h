#pragma once

#include "PlatformLayer.h"

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into `received()` on the main thread, so the event loop can end the
// ordinary way and everything is released in order.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // A peer that goes away (the X server, a closed pipe) makes the next write fail instead of
    // killing the program with SIGPIPE, so it can end in order and say why. A handler rather than
    // ignoring the signal, so programs started from here get the default back at exec.
    static void survivePeerLoss();

signals:
    void received(int signal);

private:
    QSocketNotifier* m_notifier = nullptr;
};
