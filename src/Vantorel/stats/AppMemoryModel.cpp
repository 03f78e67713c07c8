/*
 * Runs the samples on a worker thread and turns each result into the rows the view shows.
 * configure starts the cycle: sample queues the work on the pool, its result comes back to
 * sampled, and sampled fills the cells and sets the timer that calls sample again. The generation
 * number travels along as a token, so a result is matched to the run that asked for it.
 */
#include "AppMemoryModel.h"

#include "FutureDelivery.h"
#include "StatsSignpost.h"

#include <QtConcurrent/QtConcurrentRun>

QList<AppMemoryShownRow> AppMemoryShownRow::of(const AppMemoryListing& listing) {
    QList<AppMemoryShownRow> rows;
    for (const AppMemoryRow& row : listing.rows)
        rows.append({row.entry.id, row.entry.name, row.icon,
                     row.entry.id == AppMemoryRanking::webPagesID,
                     AppMemoryRanking::format(row.entry.bytes),
                     AppMemoryRanking::share(row.entry.bytes, listing.physicalMemory)});
    return rows;
}

QVariant AppMemoryEntriesValue::variant() const {
    QVariantList rows;
    for (const AppMemoryShownRow& row : value())
        rows.append(QVariantMap{{QStringLiteral("id"), row.id},
                                {QStringLiteral("name"), row.name},
                                {QStringLiteral("icon"), row.icon},
                                {QStringLiteral("web"), row.web},
                                {QStringLiteral("size"), row.size},
                                {QStringLiteral("share"), row.share}});
    return rows;
}

AppMemoryModel::AppMemoryModel(std::unique_ptr<AppMemorySource> source, Clock& clock,
                               QObject* parent)
    : QObject(parent)
    , entries({}, this)
    , m_source(std::move(source))
    , m_clock(clock) {
    // With a single thread the pool is also a queue: sample and rest run in the order they were
    // started, so the source needs no lock between them.
    m_pool.setMaxThreadCount(1);
    m_pool.setThreadPriority(QThread::LowPriority);
}

AppMemoryModel::~AppMemoryModel() = default;

void AppMemoryModel::configure(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    // Raised before anything else happens, so a result still on its way no longer matches.
    // Stopping and restarting during a sample of generation 1 leads to generation 3, and that
    // sample's token 1 is then ignored.
    ++m_generation;
    m_sleep.reset();
    if (active) {
        sample(m_generation);
        return;
    }
    m_listing = AppMemoryListing();
    entries.assign({});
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
            // Read into a local first, so the physical memory is asked for after the walk and on
            // the same thread.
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
    m_listing = listing;
    entries.assign(AppMemoryShownRow::of(listing));
    setLoaded(true);
    // Set only once a result is in, so a slow sample delays the next one instead of overlapping
    // it: one that takes 300 ms puts 5.3 s between two starts.
    m_sleep = m_clock.after(interval, [this, token] { sample(token); });
}

void AppMemoryModel::setLoaded(bool loaded) {
    if (loaded == m_loaded)
        return;
    m_loaded = loaded;
    emit loadedChanged();
}
