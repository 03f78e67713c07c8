/*
 * Picks the jobs each storage tick should start. `due` marks what it hands out as taken, the
 * `completed` calls free it again, and `set` starts afresh when activity flips.
 */
#include "StorageSchedule.h"

void StorageSchedule::set(bool visible, bool expanded) {
    const bool wasActive = active();
    this->visible = visible;
    this->expanded = expanded;
    // Showing a module that stays collapsed changes nothing, so timers and busy flags survive.
    if (active() == wasActive)
        return;
    // Jobs in flight belong to the previous activity; their completions are dropped by the owner.
    nextSpace = -std::numeric_limits<double>::infinity();
    nextBackup = -std::numeric_limits<double>::infinity();
    spaceBusy = false;
    backupBusy = false;
    spaceDirty = true;
}

void StorageSchedule::mountedVolumesChanged() {
    mountsDirty = true;
    spaceDirty = true;
}

void StorageSchedule::volumeNamesChanged() {
    spaceDirty = true;
    namesDirty = true;
}

StorageSchedule::Work StorageSchedule::due(double now) {
    if (!active())
        return {};
    Work work = Job::disk;
    if (mountsDirty) {
        work |= Job::mounts;
        mountsDirty = false;
    }
    if (namesDirty) {
        work |= Job::names;
        namesDirty = false;
    }
    if (!spaceBusy && (spaceDirty || nextSpace <= now)) {
        work |= Job::space;
        spaceBusy = true;
        spaceDirty = false;
        // Counted from issue: issued at 100, the next timed measurement is due at 130.
        nextSpace = now + spaceInterval;
    }
    if (!backupBusy && nextBackup <= now) {
        work |= Job::timeMachine;
        backupBusy = true;
        // `nextBackup` stays in the past until `completedBackup` moves it; meanwhile the busy flag
        // alone blocks a second job.
        backupIssuedAt = now;
    }
    return work;
}

void StorageSchedule::completedSpace(bool retry) {
    spaceBusy = false;
    if (retry)
        spaceDirty = true;
}

void StorageSchedule::completedBackup(double interval) {
    backupBusy = false;
    nextBackup = backupIssuedAt + interval;
}
