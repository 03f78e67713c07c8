#pragma once

#include "SingleInstance.h"

#include <QObject>

// The application's delegate: it lives from after the settings migration until the event loop
// has returned, and owns what the running instance is made of.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(QObject* parent = nullptr);

    // A later launch asked an instance to show its panel; `pid` is the instance meant, 0 for
    // whichever owns the lock. Relays meant for another process are ignored.
    void summoned(qint32 pid);

private:
    SummonReceiver m_summons;
};
