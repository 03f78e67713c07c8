/*
 * Drives a StorageSchedule with made-up uptimes in seconds and checks which jobs each tick hands
 * out. The usual path is set() to activate it, due() to collect the jobs of a tick, then
 * completedSpace() or completedBackup() to free a slow job for its next turn; volume events add
 * work in between. Disk work comes with every active tick, whereas space and backup work wait for
 * both their interval and their completion. The last two tests cover MountServiceCache, which
 * keeps a lookup result, even an absent one, until it is invalidated.
 */
#include "StorageSchedule.h"

#include <QtTest>

using Job = StorageSchedule::Job;
using Work = StorageSchedule::Work;

namespace {

// Turns the flags into text so that a failed comparison shows job names. The order comes from the
// table below, not from the order of issue, so expected strings must follow it.
QString describe(Work work) {
    QStringList jobs;
    const std::pair<Job, const char*> names[] = {{Job::disk, "disk"},
                                                 {Job::space, "space"},
                                                 {Job::timeMachine, "timeMachine"},
                                                 {Job::mounts, "mounts"},
                                                 {Job::names, "names"}};
    for (const auto& [job, name] : names) {
        if (work.testFlag(job))
            jobs.append(QLatin1String(name));
    }
    return jobs.join(u',');
}

// Both flags must be true for the schedule to be active; due() has not been called yet, so the
// first tick is still to come.
StorageSchedule activeSchedule() {
    StorageSchedule schedule;
    schedule.set(true, true);
    return schedule;
}

} // namespace

class TestStorageSchedule : public QObject {
    Q_OBJECT
private slots:
    // Pins the numeric value of each job: distinct powers of two, so that jobs combine in one Work
    // without overlapping.
    void jobBits() {
        QCOMPARE(Work(Job::disk).toInt(), 1);
        QCOMPARE(Work(Job::space).toInt(), 2);
        QCOMPARE(Work(Job::timeMachine).toInt(), 4);
        QCOMPARE(Work(Job::mounts).toInt(), 8);
        QCOMPARE(Work(Job::names).toInt(), 16);
    }

    void firstTicks() {
        StorageSchedule schedule = activeSchedule();
        // The first active tick asks for everything except names, which needs a rename. Nothing is
        // completed afterwards, so the next ticks carry disk work alone.
        QCOMPARE(describe(schedule.due(1000)), "disk,space,timeMachine,mounts");
        QCOMPARE(describe(schedule.due(1001)), "disk");
        QCOMPARE(describe(schedule.due(1002)), "disk");
    }

    void inactiveScheduleGivesNothingAndChangesNothing_data() {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("expanded");
        QTest::newRow("fresh, not visible") << false << true;
        QTest::newRow("visible but collapsed") << true << false;
        QTest::newRow("neither") << false << false;
    }
    void inactiveScheduleGivesNothingAndChangesNothing() {
        QFETCH(bool, visible);
        QFETCH(bool, expanded);
        StorageSchedule schedule;
        schedule.set(visible, expanded);
        // The copy is compared as a whole after due(), so an inactive tick may not record a time
        // or use up owed work.
        const StorageSchedule before = schedule;
        QCOMPARE(describe(schedule.due(5)), QString());
        QVERIFY(schedule == before);
    }

    // Issued at 95 plus 30 s makes 125 the first due tick. Counting from the completion would push
    // it to 130, so slow refreshes would drift later.
    void spaceCountsThirtySecondsFromIssue() {
        StorageSchedule schedule = activeSchedule();
        QVERIFY(schedule.due(95).testFlag(Job::space));
        QVERIFY(!schedule.due(96).testFlag(Job::space));
        // Completed at uptime 100; the next one counts from the issue at 95.
        schedule.completedSpace(false);
        QVERIFY(!schedule.due(100).testFlag(Job::space));
        QVERIFY(!schedule.due(124).testFlag(Job::space));
        QVERIFY(schedule.due(125).testFlag(Job::space));
        // Handing out the job is what marks it busy; the caller doesn't report a start.
        QVERIFY(schedule.spaceBusy);
    }

    void failedSpaceRetriesAtNextTick() {
        StorageSchedule schedule = activeSchedule();
        schedule.due(10);
        // The argument tells whether the refresh failed. A failure drops the 30 s wait, so work
        // issued at 10 is due again at 11; the success after that brings the wait back.
        schedule.completedSpace(true);
        QCOMPARE(describe(schedule.due(11)), "disk,space");
        schedule.completedSpace(false);
        QCOMPARE(describe(schedule.due(12)), "disk");
    }

    void backupIntervalCountsFromIssue() {
        StorageSchedule schedule = activeSchedule();
        schedule.due(10);
        // The backup job is still in flight here, so this tick neither issues it again nor moves
        // its start from 10.
        schedule.due(40);
        // The interval arrives with the completion but is measured from the issue: 10 + 60 gives
        // 70, so 69.5 is still too early.
        schedule.completedBackup(60);
        QVERIFY(!schedule.due(69.5).testFlag(Job::timeMachine));
        QVERIFY(schedule.due(70).testFlag(Job::timeMachine));
        QCOMPARE(schedule.backupIssuedAt, 70.0);
        // The job issued at 70 has not completed, so it is held back whatever its interval.
        QVERIFY(!schedule.due(71).testFlag(Job::timeMachine));
    }

    void neverTwoJobsOfAKindInFlight() {
        StorageSchedule schedule = activeSchedule();
        schedule.due(0);
        // Long after both would be due again, nothing is issued until they complete.
        QCOMPARE(describe(schedule.due(500)), "disk");
        // Mount work isn't held up by the busy space job, but the space refresh that a mount
        // change also asks for has to wait.
        schedule.mountedVolumesChanged();
        QCOMPARE(describe(schedule.due(501)), "disk,mounts");
        schedule.completedSpace(false);
        // The mount change left the space refresh owed.
        QCOMPARE(describe(schedule.due(502)), "disk,space");
    }

    // The change is used up by the tick that delivers it. Mount work has no completion call, and
    // the space job stays in flight after the first tick, so the second has disk work only.
    void mountChangeOnce() {
        StorageSchedule schedule = activeSchedule();
        schedule.due(0);
        schedule.completedSpace(false);
        // Both slow jobs are completed first, so that whatever the next tick adds can only come
        // from the rename and not from an elapsed interval.
        schedule.completedBackup(60);
        schedule.mountedVolumesChanged();
        QCOMPARE(describe(schedule.due(1)), "disk,space,mounts");
        QCOMPARE(describe(schedule.due(2)), "disk");
    }

    void renameGivesNamesAndSpaceButNotMounts() {
        StorageSchedule schedule = activeSchedule();
        schedule.due(0);
        schedule.completedSpace(false);
        schedule.completedBackup(60);
        schedule.volumeNamesChanged();
        QCOMPARE(describe(schedule.due(1)), "disk,space,names");
        QCOMPARE(describe(schedule.due(2)), "disk");
    }

    // The names go out at once while the space refresh stays owed; it follows on the first tick
    // after completion, long before its 30 s are up.
    void renameWhileSpaceBusyDefersSpace() {
        StorageSchedule schedule = activeSchedule();
        schedule.due(0);
        schedule.volumeNamesChanged();
        QCOMPARE(describe(schedule.due(1)), "disk,names");
        schedule.completedSpace(false);
        QCOMPARE(describe(schedule.due(2)), "disk,space");
    }

    void reactivationMakesEverythingDueAgain() {
        StorageSchedule schedule = activeSchedule();
        schedule.due(0);
        QVERIFY(schedule.spaceBusy && schedule.backupBusy);
        // Going inactive and back drops the busy marks and the waits, so both slow jobs are issued
        // again although neither was completed. Mounts don't return, because the tick at 0 already
        // delivered them.
        schedule.set(false, true);
        QCOMPARE(describe(schedule.due(1)), QString());
        schedule.set(true, true);
        QCOMPARE(describe(schedule.due(2)), "disk,space,timeMachine");
    }

    void collapseAndExpandAlsoReactivates() {
        StorageSchedule schedule = activeSchedule();
        schedule.due(0);
        schedule.set(true, false);
        schedule.set(true, true);
        QCOMPARE(describe(schedule.due(3)), "disk,space,timeMachine");
    }

    void settingTheSameActivityKeepsJobsInFlight() {
        StorageSchedule schedule = activeSchedule();
        schedule.due(0);
        // Only a real change of activity resets the schedule. If this repeated call did, the tick
        // at 100 would start second copies of jobs still in flight.
        schedule.set(true, true);
        QCOMPARE(describe(schedule.due(100)), "disk");
        QVERIFY(schedule.spaceBusy && schedule.backupBusy);
    }

    // Events are remembered while inactive, and the empty tick doesn't consume them. Names
    // therefore join the usual first set once the schedule is activated.
    void changesWhileInactiveWaitForActivation() {
        StorageSchedule schedule;
        schedule.mountedVolumesChanged();
        schedule.volumeNamesChanged();
        QCOMPARE(describe(schedule.due(0)), QString());
        schedule.set(true, true);
        QCOMPARE(describe(schedule.due(1)), "disk,space,timeMachine,mounts,names");
    }

    // A loop ticking once a second whose jobs finish within the tick they were issued in.
    void cadences_data() {
        QTest::addColumn<double>("backupInterval");
        QTest::addColumn<QList<int>>("spaceTicks");
        QTest::addColumn<QList<int>>("backupTicks");
        QTest::newRow("backup running")
            << 5.0 << QList<int>{0, 30, 60}
            << QList<int>{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70};
        QTest::newRow("backup idle") << 60.0 << QList<int>{0, 30, 60} << QList<int>{0, 60};
        // An interval of 1 s equals the tick length, so the backup job is due on all 71 ticks; the
        // list is built in place by a lambda called at once.
        QTest::newRow("reader busy") << 1.0 << QList<int>{0, 30, 60} << [] {
            QList<int> all;
            for (int t = 0; t <= 70; ++t)
                all.append(t);
            return all;
        }();
    }
    void cadences() {
        QFETCH(double, backupInterval);
        QFETCH(QList<int>, spaceTicks);
        QFETCH(QList<int>, backupTicks);
        StorageSchedule schedule = activeSchedule();
        QList<int> space, backup;
        // A nonzero start shows that the cadence follows differences in uptime, not absolute
        // values. A quarter is exact in binary, so t = 30 is exactly 30 s after t = 0 with no
        // rounding error.
        const double boot = 5000.25;
        for (int t = 0; t <= 70; ++t) {
            const Work work = schedule.due(boot + t);
            QVERIFY(work.testFlag(Job::disk));
            if (work.testFlag(Job::space)) {
                space.append(t);
                // Completing at once keeps the busy mark from hiding the interval, leaving the
                // interval as the only thing that spaces out the ticks.
                schedule.completedSpace(false);
            }
            if (work.testFlag(Job::timeMachine)) {
                backup.append(t);
                schedule.completedBackup(backupInterval);
            }
        }
        QCOMPARE(space, spaceTicks);
        QCOMPARE(backup, backupTicks);
    }

    // An empty result counts as an answer: the second call must not resolve again, so the counter
    // stays at 1. Invalidation has no handle to release but still forgets the answer, and the next
    // call raises the counter to 2.
    void mountServiceCacheRemembersAbsentResult() {
        MountServiceCache<int> cache;
        int resolves = 0;
        const std::function<std::optional<int>()> none = [&] {
            ++resolves;
            return std::optional<int>();
        };
        QCOMPARE(cache.value(none), std::nullopt);
        QCOMPARE(cache.value(none), std::nullopt);
        QCOMPARE(resolves, 1);
        int releases = 0;
        cache.invalidate([&](const int&) { ++releases; });
        QCOMPARE(releases, 0);
        QCOMPARE(cache.value(none), std::nullopt);
        QCOMPARE(resolves, 2);
    }

    void mountServiceCacheReleasesHandleOnInvalidate() {
        MountServiceCache<int> cache;
        int next = 41;
        // Each call yields a new number, starting at 42, so a repeated 42 proves that the handle
        // came from the cache and 43 proves a fresh lookup.
        const std::function<std::optional<int>()> open = [&] { return std::optional<int>(++next); };
        QCOMPARE(cache.value(open), 42);
        QCOMPARE(cache.value(open), 42);
        QList<int> released;
        cache.invalidate([&](const int& handle) { released.append(handle); });
        QCOMPARE(released, QList<int>{42});
        QVERIFY(!cache.resolved);
        QCOMPARE(cache.value(open), 43);
        cache.invalidate([&](const int& handle) { released.append(handle); });
        // A second invalidation in a row finds nothing held, so 43 is released once and not twice.
        cache.invalidate([&](const int& handle) { released.append(handle); });
        // The extra parentheses keep the comma inside the braces from being taken as a separator
        // between macro arguments.
        QCOMPARE(released, (QList<int>{42, 43}));
    }
};

QTEST_GUILESS_MAIN(TestStorageSchedule)
#include "tst_storageschedule.moc"
