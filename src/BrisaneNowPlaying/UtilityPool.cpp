/*
 * Creates one low-priority thread pool on first use and keeps it.
 */
#include "UtilityPool.h"

QThreadPool* utilityPool() {
    static QThreadPool* const pool = [] {
        auto* created = new QThreadPool;
        created->setThreadPriority(QThread::LowPriority);
        return created;
    }();
    return pool;
}
