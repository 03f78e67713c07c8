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

signals:
    void received(int signal);

private:
    QSocketNotifier* m_notifier = nullptr;
};
