#include "LogindSleep.h"

LogindSleep::LogindSleep(QDBusConnection bus, QObject* parent)
    : SleepSource(parent) {
    bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                this, SLOT(prepareForSleep(bool)));
}

void LogindSleep::prepareForSleep(bool sleeping) {
    if (sleeping)
        emit this->sleeping();
    else
        emit woke();
}
