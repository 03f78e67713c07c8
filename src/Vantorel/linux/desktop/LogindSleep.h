#pragma once

#include "PlatformLayer.h"

#include "PanelPlatform.h"

#include <QDBusConnection>

// Sleep and wake as logind announces them on the system bus. Without a system bus nothing is
// announced.
class LogindSleep : public SleepSource {
    Q_OBJECT
public:
    explicit LogindSleep(QDBusConnection bus = QDBusConnection::systemBus(),
                         QObject* parent = nullptr);

private slots:
    void prepareForSleep(bool sleeping);
};
