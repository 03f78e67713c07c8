/*
 * Receives summons from later launches and logs those addressed to this process, by its own pid or
 * by 0.
 */
#include "AppDelegate.h"

#include "Logging.h"

#include <QCoreApplication>

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent) {
    connect(&m_summons, &SummonReceiver::summoned, this, &AppDelegate::summoned);
}

void AppDelegate::summoned(qint32 pid) {
    if (pid != 0 && pid != QCoreApplication::applicationPid())
        return;
    qCInfo(logInstance, "summoned by relay for pid %d", pid);
}
