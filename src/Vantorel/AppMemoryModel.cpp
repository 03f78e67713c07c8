/*
 * Runs a sampling loop while active and publishes each result to `entries`. configure() starts it
 * with sample(), which reads the source on the pool's thread; whenFinished() hands the listing to
 * sampled(), which publishes it and arms the timer for the next sample(). The token passed along
 * is the generation the loop began with, and a mismatch ends that loop.
 */
#include "AppMemoryModel.h"

#include "FutureDelivery.h"
#include "StatsSignpost.h"

#include <QtConcurrent/QtConcurrentRun>

QVariant AppMemoryEntriesValue::variant() const {
    QVariantList rows;
    for (const AppMemoryRow& row : value().rows)
        rows.append(
            QVariantMap{{QStringLiteral("id"), row.entry.id},
                        {QStringLiteral("name"), row.entry.name},
                        {QStringLiteral("icon"), row.icon},
                        {QStringLiteral("web"), row.entry.id == AppMemoryRanking::webPagesID},
                        {QStringLiteral("size"), AppMemoryRanking::format(row.entry.bytes)},
                        {QStringLiteral("share"),
                         AppMemoryRanking::share(row.entry.bytes, value().physicalMemory)}});
    return rows;
}

AppMemoryModel::AppMemoryModel(std::unique_ptr<AppMemorySource> source, Clock& clock,
                               QObject* parent)
    : QObject(parent)
    , entries(AppMemoryListing(), this)
    , m_source(std::move(source))
    , m_clock(clock) {
    // One thread turns the pool into a queue, which is what keeps sample() and rest() from
    // overlapping on the source.
    m_pool.setMaxThreadCount(1);
    m_pool.setThreadPriority(QThread::LowPriority);
}

AppMemoryModel::~AppMemoryModel() = default;

void AppMemoryModel::configure(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    // Switching on, off and on again takes the generation from 0 to 3. A sample from the first
    // start returns with token 1 and is dropped, so only the loop with token 3 goes on.
    ++m_generation;
    m_sleep.reset();
    if (active) {
        sample(m_generation);
        return;
    }
    entries.assign(AppMemoryListing());
    setLoaded(false);
    // Queued behind a sample still running, never beside it.
    m_pool.start([source = m_source.get()] {
        if (source)
            source->rest();
    });
}

void AppMemoryModel::sample(qint64 token) {
    // A sample of an older generation may still be running; the pool's one thread runs this one
    // after it, so the source is never asked twice at once.
    const QFuture<AppMemoryListing> listing = QtConcurrent::run(&m_pool, [source = m_source.get()] {
        return StatsSignpost::measure("AppMemory", [source] {
            if (!source)
                return AppMemoryListing();
            QList<AppMemoryRow> rows = source->sample(limit);
            return AppMemoryListing{std::move(rows), source->physicalMemory()};
        });
    });
    whenFinished(listing, this,
                 [this, token](const AppMemoryListing& listing) { sampled(token, listing); });
}

void AppMemoryModel::sampled(qint64 token, const AppMemoryListing& listing) {
    if (token != m_generation)
        return;
    entries.assign(listing);
    setLoaded(true);
    // The wait starts when a result arrives, so a sample taking 200 ms puts the starts about 5.2 s
    // apart. Resetting m_sleep in configure() cancels this wait.
    m_sleep = m_clock.after(interval, [this, token] { sample(token); });
}

void AppMemoryModel::setLoaded(bool loaded) {
    if (loaded == m_loaded)
        return;
    m_loaded = loaded;
    emit loadedChanged();
}
