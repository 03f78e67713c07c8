/*
 * Joins the storage schedule, the reader and the sampling loop. launch claims the reader for a new
 * token and then ticks; a tick hands the due jobs to the reader and asks for a sample, and sampled
 * publishes the result and puts the loop to sleep until the next tick. Refresh results go back to
 * the schedule, not to the cells. The token is checked wherever an answer could belong to a loop
 * that has since been replaced.
 */
#include "StorageLive.h"

#include "FutureDelivery.h"

namespace {

// What the module shows before its first sample and once cleared.
const StoragePresentation& noStorage() {
    static const StoragePresentation value;
    return value;
}

} // namespace

QVariant VolumeRowsValue::variant() const {
    QVariantList rows;
    for (const VolumePresentation& volume : value())
        rows.append(QVariantMap{{QStringLiteral("id"), volume.id},
                                {QStringLiteral("name"), volume.name},
                                {QStringLiteral("capacity"), volume.capacity},
                                {QStringLiteral("used"), volume.used}});
    return rows;
}

QVariant FractionValue::variant() const {
    // Tests whether a number is present, not its size: a fraction of 0.0 reaches QML as 0, not as
    // undefined.
    return value() ? QVariant(*value()) : QVariant();
}

StorageStats::StorageStats(FramePublication* publication, std::unique_ptr<StorageSource> reader,
                           std::unique_ptr<VolumeEventSource> events, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_publication(publication)
    , m_reader(std::move(reader))
    , m_clock(clock)
    , m_sampling(
          clock, [this](qint64 token) { tick(token); },
          [this](qint64 token) { m_reader->release(token); })
    , m_events(std::move(events)) {
    // Both signals end in the schedule, but a rename marks it directly, while a mount change may
    // first be checked by the reader.
    if (m_events) {
        connect(m_events.get(), &VolumeEventSource::mountsChanged, this,
                &StorageStats::mountTableChanged);
        connect(m_events.get(), &VolumeEventSource::namesChanged, this,
                [this] { m_schedule.volumeNamesChanged(); });
    }
}

StorageStats::~StorageStats() = default;

void StorageStats::configure(bool enabled, bool network) {
    // The schedule's `expanded` doubles as the module's enabled flag; there is no separate member
    // for it.
    if (enabled == m_schedule.expanded && network == m_network)
        return;
    m_network = network;
    // Kept aside because the next call overwrites it. Turning network volumes on while the panel
    // shows goes through set(false, true), the cancel, set(true, true) and a launch.
    const bool visible = m_schedule.visible;
    // The detour through not visible resets the schedule, so every job is due again.
    m_schedule.set(false, enabled);
    cancel(true);
    m_schedule.set(visible, enabled);
    if (m_schedule.active())
        launch();
}

void StorageStats::start() {
    if (m_schedule.visible)
        return;
    // Only the visibility changes here; the enabled flag is passed back as it was, so a disabled
    // module stays without a loop.
    m_schedule.set(true, m_schedule.expanded);
    if (m_schedule.active())
        launch();
}

void StorageStats::stop(bool clear) {
    m_schedule.set(false, m_schedule.expanded);
    cancel(clear);
}

void StorageStats::shutdown() {
    stop(true);
    // Destroying the source also ends its connections. The reader is kept, since a loop that ends
    // after the stop still releases its token on it.
    m_events.reset();
}

void StorageStats::apply(const StoragePresentation& presentation) {
    STORAGE_CELLS(DISPLAY_CELL_ASSIGN)
}

StoragePresentation StorageStats::displayed() const {
    // Has to be called `shown`, the name the macro writes to.
    StoragePresentation shown;
    STORAGE_CELLS(DISPLAY_CELL_SHOWN)
    return shown;
}

void StorageStats::launch() {
    const qint64 token = m_sampling.launch();
    // Remembered for mountTableChanged, which is called by an event and has no token of its own.
    m_token = token;
    whenFinished(m_reader->claim(token), this, [this, token] { tick(token); });
}

void StorageStats::mountTableChanged() {
    // Without a running loop the mark costs nothing: a launch lists and samples afresh anyway.
    if (!m_schedule.active() || !m_sampling.current(m_token)) {
        m_schedule.mountedVolumesChanged();
        return;
    }
    whenFinished(m_reader->checkMounts(m_network, m_token), this, [this](bool changed) {
        if (changed)
            m_schedule.mountedVolumesChanged();
    });
}

// Drops what is waiting for publication before the cells are cleared, so an older sample cannot
// fill them again.
void StorageStats::cancel(bool clear) {
    if (m_publication)
        m_publication->remove(FramePublication::Source::storage);
    // A sleeping loop ends now; one waiting for its sample ends when the sample comes.
    m_sampling.cancel();
    if (clear)
        apply(noStorage());
}

void StorageStats::tick(qint64 token) {
    if (!m_sampling.proceeds(token, m_schedule.active()))
        return;
    // A set of flags: several jobs can be due in one tick, and with none due the disk sample below
    // is still taken.
    const StorageSchedule::Work work = m_schedule.due(m_clock.monotonicTime());
    // The reader's executor keeps call order: the list is marked dirty before the refresh below.
    if (work.testFlag(StorageSchedule::Job::mounts))
        m_reader->mountsChanged(token);
    if (work.testFlag(StorageSchedule::Job::names))
        m_reader->namesChanged(token);
    // A refresh that comes back after a restart belongs to the old schedule and is dropped.
    if (work.testFlag(StorageSchedule::Job::space)) {
        // The reader answers whether the refresh completed, while the schedule is told the
        // opposite, whether it failed to.
        whenFinished(m_reader->refreshSpaces(m_network, token), this,
                     [this, token](bool completed) {
                         if (m_sampling.current(token))
                             m_schedule.completedSpace(!completed);
                     });
    }
    if (work.testFlag(StorageSchedule::Job::timeMachine)) {
        // The answer is an interval rather than a success flag, and the schedule receives it
        // unchanged.
        whenFinished(m_reader->refreshBackup(token), this, [this, token](double interval) {
            if (m_sampling.current(token))
                m_schedule.completedBackup(interval);
        });
    }
    // Asked for last, so the marks and refreshes above are already in the reader's queue. Only
    // this answer carries the loop on; the refreshes are not waited for.
    whenFinished(m_reader->sample(token), this,
                 [this, token](const std::optional<StoragePresentation>& presentation) {
                     sampled(token, presentation);
                 });
}

void StorageStats::sampled(qint64 token, const std::optional<StoragePresentation>& presentation) {
    if (!m_sampling.proceeds(token, m_schedule.active()))
        return;
    if (presentation && m_publication) {
        m_publication->enqueue(FramePublication::Source::storage,
                               [self = QPointer<StorageStats>(this), token, value = *presentation] {
                                   // Checked again because the publication runs this later: a stop
                                   // or restart in between makes the value stale. `self` comes
                                   // first, as the other two tests read through it.
                                   if (self && self->m_sampling.current(token) &&
                                       self->m_schedule.active())
                                       self->apply(value);
                               });
    }
    // Also reached when the reader had no presentation, so one empty answer does not end the loop.
    m_sampling.sleep(token);
}
