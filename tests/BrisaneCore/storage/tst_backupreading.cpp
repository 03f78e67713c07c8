/*
 * Checks how the state that backup tools leave behind is turned into readings: unit properties,
 * settings, progress text, lock files, snapshot names and process tables. It also checks how times
 * are put into words. Input, time zone and current time are passed in as arguments, so no row
 * depends on an installed tool or on the clock. Expected readings come from two small builders,
 * and an empty optional means that the input gives no answer.
 */
#include "BackupReading.h"

#include <QtTest>

using State = BackupReading::State;
using OptionalReading = std::optional<BackupReading>;
using ProcessTable = QHash<qint64, BackupReadings::ProcessLink>;

// Values of these types travel through QVariant from a data function's rows to QFETCH or QTEST,
// which needs them known as metatypes.
Q_DECLARE_METATYPE(BackupReading)
Q_DECLARE_METATYPE(std::optional<BackupReadings::ProcessLink>)

namespace {

// Builds an expected reading. An unset last backup means that no time is known, while never says
// that there has been no backup at all; the two are separate, and rows for systemd units set just
// the first.
BackupReading reading(State state, const QString& tool,
                      std::optional<QString> destination = std::nullopt,
                      std::optional<qint64> last = std::nullopt, bool never = false) {
    BackupReading value(state, tool);
    value.destination = std::move(destination);
    value.lastBackup = last;
    value.neverBackedUp = never;
    return value;
}

// Adds a failed run to a copy of the reading. The last backup is left alone, so an earlier good
// one can stand beside the failure; the time is empty if the failure has none.
BackupReading failed(BackupReading value, std::optional<qint64> at) {
    value.lastRunFailed = true;
    value.lastRun = at;
    return value;
}

// 2026-12-15T09:00:00Z and an hour later.
constexpr qint64 nine = 1'797'325'200;
constexpr qint64 ten = nine + 3600;

} // namespace

class TestBackupReading : public QObject {
    Q_OBJECT

private slots:
    void systemdUnit_data() {
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<OptionalReading>("expected");
        QTest::newRow("not installed")
            << QVariantMap{{"LoadState", "not-found"}} << OptionalReading();
        // Without a LoadState there is nothing to show that the unit exists, so an empty answer
        // counts like a unit that was not found.
        QTest::newRow("no answer") << QVariantMap{} << OptionalReading();
        // systemd gives times in microseconds. Dividing by 1'000'000 drops the extra 123, so the
        // last backup is exactly nine.
        QTest::newRow("last run succeeded")
            << QVariantMap{{"LoadState", "loaded"},
                           {"ActiveState", "inactive"},
                           {"Result", "success"},
                           {"ExecMainExitTimestamp", quint64(nine) * 1'000'000 + 123}}
            << OptionalReading(reading(State::idle, "borgmatic", std::nullopt, nine));
        // The exit time belongs to a run that failed, so it becomes the time of the last run and
        // must not pass for a last backup.
        QTest::newRow("last run failed: no last backup, the failure and when")
            << QVariantMap{{"LoadState", "loaded"},
                           {"ActiveState", "failed"},
                           {"Result", "exit-code"},
                           {"ExecMainExitTimestamp", quint64(nine) * 1'000'000}}
            << OptionalReading(failed(reading(State::idle, "borgmatic"), nine));
        // A timestamp of 0 means that the event has not happened, not 1970. With no exit time, the
        // time the unit became inactive is used, here ten.
        QTest::newRow("failed before its program ran: the time it stopped")
            << QVariantMap{{"LoadState", "loaded"},
                           {"ActiveState", "failed"},
                           {"Result", "exit-code"},
                           {"ExecMainExitTimestamp", quint64(0)},
                           {"InactiveEnterTimestamp", quint64(ten) * 1'000'000}}
            << OptionalReading(failed(reading(State::idle, "borgmatic"), ten));
        QTest::newRow("failed without any time")
            << QVariantMap{{"LoadState", "loaded"},
                           {"ActiveState", "failed"},
                           {"Result", "timeout"}}
            << OptionalReading(failed(reading(State::idle, "borgmatic"), std::nullopt));
        // The Result is still that of the earlier run. It keeps the exit time from being shown as
        // a last backup, but a running unit is not reported as failed either.
        QTest::newRow("running again after a failure: just running")
            << QVariantMap{{"LoadState", "loaded"},
                           {"ActiveState", "activating"},
                           {"Result", "exit-code"},
                           {"ExecMainExitTimestamp", quint64(nine) * 1'000'000}}
            << OptionalReading(reading(State::running, "borgmatic"));
        // The Result says success although nothing ran, so it proves no backup by itself: the zero
        // timestamp leaves the last backup unset.
        QTest::newRow("never ran") << QVariantMap{{"LoadState", "loaded"},
                                                  {"ActiveState", "inactive"},
                                                  {"Result", "success"},
                                                  {"ExecMainExitTimestamp", quint64(0)}}
                                   << OptionalReading(reading(State::idle, "borgmatic"));
        // A one-shot unit stays in activating while its program works, so that state has to read
        // as running. The previous run succeeded, and its exit time remains the last backup.
        QTest::newRow("running a one-shot service")
            << QVariantMap{{"LoadState", "loaded"},
                           {"ActiveState", "activating"},
                           {"Result", "success"},
                           {"ExecMainExitTimestamp", quint64(nine) * 1'000'000}}
            << OptionalReading(reading(State::running, "borgmatic", std::nullopt, nine));
    }
    void systemdUnit() {
        QFETCH(QVariantMap, properties);
        QFETCH(OptionalReading, expected);
        // The readings expect the tool's name without the .service suffix of the unit.
        QCOMPARE(BackupReadings::systemdUnit("borgmatic.service", properties), expected);
    }

    void dejaDup_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("toolRunning");
        QTest::addColumn<OptionalReading>("expected");
        // Holds the details of three destinations at once, so that the backend key alone decides
        // which is shown: drive gives the drive's name, remote the host from the address, and
        // local a fixed text.
        const QByteArray base = "org.gnome.DejaDup.Drive name 'My Passport'\n"
                                "org.gnome.DejaDup.Remote uri 'sftp://nas.example.org/backups'\n"
                                "org.gnome.DejaDup.Local folder 'Backups/$HOSTNAME'\n";
        // No backup, no run and no schedule: the destinations in base and the chosen backend are
        // not enough for a reading.
        QTest::newRow("installed, never set up")
            << base + "org.gnome.DejaDup last-backup ''\norg.gnome.DejaDup last-run ''\n"
                      "org.gnome.DejaDup periodic false\norg.gnome.DejaDup backend 'auto'\n"
            << false << OptionalReading();
        QTest::newRow("no settings at all") << QByteArray() << false << OptionalReading();
        // Equal times mean that the last run ended in a good backup. This row also has fractions
        // of a second, which the rows below leave out.
        QTest::newRow("idle to a local folder")
            << base + "org.gnome.DejaDup last-backup '2026-12-15T09:00:00.000000Z'\n"
                      "org.gnome.DejaDup last-run '2026-12-15T09:00:00.000000Z'\n"
                      "org.gnome.DejaDup backend 'local'\n"
            << false << OptionalReading(reading(State::idle, "Déjà Dup", "Local folder", nine));
        // A schedule is enough for a reading even before the first backup, and the empty
        // last-backup is then reported as never backed up.
        QTest::newRow("periodic, never backed up, to a drive")
            << base + "org.gnome.DejaDup last-backup ''\norg.gnome.DejaDup periodic true\n"
                      "org.gnome.DejaDup backend 'drive'\n"
            << false
            << OptionalReading(reading(State::idle, "Déjà Dup", "My Passport", std::nullopt, true));
        // The run at ten is later than the backup at nine, so it has not ended in a good backup.
        // Whether it is still going or has failed depends on toolRunning; the next row differs
        // there.
        QTest::newRow("a run newer than the last backup, its tool running: running")
            << base + "org.gnome.DejaDup last-backup '2026-12-15T09:00:00Z'\n"
                      "org.gnome.DejaDup last-run '2026-12-15T10:00:00Z'\n"
                      "org.gnome.DejaDup backend 'remote'\n"
            << true
            << OptionalReading(reading(State::running, "Déjà Dup", "nas.example.org", nine));
        QTest::newRow("a newer run without its tool: failed then, the good one kept")
            << base + "org.gnome.DejaDup last-backup '2026-12-15T09:00:00Z'\n"
                      "org.gnome.DejaDup last-run '2026-12-15T10:00:00Z'\n"
                      "org.gnome.DejaDup backend 'google'\n"
            << false
            << OptionalReading(failed(reading(State::idle, "Déjà Dup", "Google Drive", nine), ten));
        // With no good backup to compare with, a run alone counts as the newer one. Never backed
        // up and last run failed hold together here.
        QTest::newRow("the first backup failed")
            << base + "org.gnome.DejaDup last-backup ''\n"
                      "org.gnome.DejaDup last-run '2026-12-15T10:00:00Z'\n"
                      "org.gnome.DejaDup backend 'local'\n"
            << false
            << OptionalReading(failed(
                   reading(State::idle, "Déjà Dup", "Local folder", std::nullopt, true), ten));
        // The tool runs, but no run is newer than the last backup, so this is not a backup in
        // progress. The unknown backend leaves the destination unset.
        QTest::newRow("a tool running after a good backup: idle (a restore, say)")
            << base + "org.gnome.DejaDup last-backup '2026-12-15T10:00:00Z'\n"
                      "org.gnome.DejaDup last-run '2026-12-15T10:00:00Z'\n"
                      "org.gnome.DejaDup backend 'unknown'\n"
            << true << OptionalReading(reading(State::idle, "Déjà Dup", std::nullopt, ten));
        // A string that contains a single quote is printed in double quotes, so both kinds have to
        // be understood and the inner quote kept.
        QTest::newRow("quotes inside a name")
            << QByteArray("org.gnome.DejaDup.Drive name \"Ann's disk\"\n"
                          "org.gnome.DejaDup last-backup '2026-12-15T09:00:00Z'\n"
                          "org.gnome.DejaDup backend 'drive'\n")
            << false << OptionalReading(reading(State::idle, "Déjà Dup", "Ann's disk", nine));
    }
    void dejaDup() {
        QFETCH(QByteArray, settings);
        QFETCH(bool, toolRunning);
        QFETCH(OptionalReading, expected);
        QCOMPARE(BackupReadings::dejaDup(settings, toolRunning), expected);
    }

    void backInTime_data() {
        QTest::addColumn<bool>("running");
        QTest::addColumn<QByteArray>("progress");
        QTest::addColumn<BackupReading>("expected");
        // Progress text may remain from an earlier run; while nothing is running, its 40 percent
        // must not show up in the reading.
        QTest::newRow("idle") << false << QByteArray("percent=40\n")
                              << reading(State::idle, "Back In Time");
        // 42 percent becomes the fraction 0.42, sent loses its grouping commas, and the speed
        // stays text as written.
        BackupReading copying = reading(State::running, "Back In Time");
        copying.fraction = 0.42;
        copying.copied = 1'234'567'890;
        copying.speed = "12.30MB/s";
        QTest::newRow("copying") << true
                                 << QByteArray("[progress]\npercent=42\nsent=1,234,567,890\n"
                                               "speed=12.30MB/s\neta=0:01:10\n")
                                 << copying;
        QTest::newRow("progress not written yet")
            << true << QByteArray() << reading(State::running, "Back In Time");
        // 140 is no valid percentage and "lots" is no number. Both fields stay unset, rather than
        // being cut to a limit or set to 0, and the state is still running.
        QTest::newRow("garbage") << true << QByteArray("percent=140\nsent=lots\n")
                                 << reading(State::running, "Back In Time");
    }
    void backInTime() {
        QFETCH(bool, running);
        QFETCH(QByteArray, progress);
        QFETCH(BackupReading, expected);
        QCOMPARE(BackupReadings::backInTime(running, progress), expected);
    }

    void backInTimeSnapshots_data() {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<std::optional<QString>>("folder");
        // The folder is the path followed by backintime, host, user and profile. The settings name
        // only the path, so pc and ann come from the arguments and the profile number is 1.
        QTest::newRow("machine and user left out")
            << QByteArray("config.version=6\nprofile1.snapshots.path=/media/ann/Disk\n")
            << std::optional<QString>("/media/ann/Disk/backintime/pc/ann/1");
        // Host, user and profile from the settings take precedence over the arguments, and the
        // path of profile2 is not picked up.
        QTest::newRow("named in the settings")
            << QByteArray("profile1.snapshots.path=/backups\nprofile1.snapshots.mode=local\n"
                          "profile1.snapshots.path.host=old-pc\n"
                          "profile1.snapshots.path.user=bob\nprofile1.snapshots.path.profile=2\n"
                          "profile2.snapshots.path=/elsewhere\n")
            << std::optional<QString>("/backups/backintime/old-pc/bob/2");
        // In ssh mode the path does not name a folder on this machine, so none is returned
        // although the path is absolute.
        QTest::newRow("over ssh") << QByteArray("profile1.snapshots.path=/backups\n"
                                                "profile1.snapshots.mode=ssh\n")
                                  << std::optional<QString>();
        QTest::newRow("no folder yet")
            << QByteArray("config.version=6\n") << std::optional<QString>();
        // There is no known directory to resolve a relative path against, so it is refused.
        QTest::newRow("relative") << QByteArray("profile1.snapshots.path=backups\n")
                                  << std::optional<QString>();
    }
    void backInTimeSnapshots() {
        QFETCH(QByteArray, config);
        // QTEST fetches the column it is given by name and compares with it, so the expected value
        // needs no QFETCH.
        QTEST(BackupReadings::backInTimeSnapshots(config, "pc", "ann"), "folder");
    }

    void snapshotTime_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<qint64>>("time");
        // Local times in Berlin, an hour ahead of UTC in December.
        QTest::newRow("Back In Time") << "20261215-100000-123" << std::optional<qint64>(nine);
        QTest::newRow("Timeshift") << "2026-12-15_10-00-00" << std::optional<qint64>(nine);
        QTest::newRow("a link's own name") << "last_snapshot" << std::optional<qint64>();
        // The shape is right, but there is no month 13 and no day 45, so the date itself must be
        // checked as well as the digits.
        QTest::newRow("no such day") << "20261345-100000-123" << std::optional<qint64>();
        // Without its dash this would read 20261215, 100000 and 1, a valid time. The separator's
        // position has to be checked, not just removed.
        QTest::newRow("separator misplaced") << "2026121-51000001" << std::optional<qint64>();
        QTest::newRow("cut short") << "2026-12-15_10-00" << std::optional<qint64>();
        QTest::newRow("empty") << "" << std::optional<qint64>();
    }
    void snapshotTime() {
        QFETCH(QString, name);
        QTEST(BackupReadings::snapshotTime(name, QTimeZone("Europe/Berlin")), "time");
    }

    void newestSnapshot_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<std::optional<qint64>>("time");
        // The newest stands in the middle, so taking the first or the last name would fail.
        QTest::newRow("newest, in any order")
            << QStringList{"2026-12-14_10-00-00", "2026-12-15_10-00-00", "2026-12-13_10-00-00"}
            << std::optional<qint64>(nine);
        // Names that are not times are skipped without ending the search. Both sort after the
        // snapshot as text, so picking the greatest name would be wrong.
        QTest::newRow("other folders left out")
            << QStringList{"lost+found", "2026-12-15_10-00-00", "9999"}
            << std::optional<qint64>(nine);
        QTest::newRow("none") << QStringList{"lost+found"} << std::optional<qint64>();
        QTest::newRow("empty") << QStringList{} << std::optional<qint64>();
    }
    void newestSnapshot() {
        QFETCH(QStringList, names);
        QTEST(BackupReadings::newestSnapshot(names, QTimeZone("Europe/Berlin")), "time");
    }

    void lockOwner_data() {
        QTest::addColumn<QByteArray>("lock");
        QTest::addColumn<std::optional<qint64>>("pid");
        // The process id ends at the first semicolon or line break, and what follows has no effect
        // on the result.
        QTest::newRow("pid and mode")
            << QByteArray("4242;ondemand\n") << std::optional<qint64>(4242);
        QTest::newRow("pid only") << QByteArray("4242\n") << std::optional<qint64>(4242);
        QTest::newRow("pid and more lines")
            << QByteArray("4242\npython3\n") << std::optional<qint64>(4242);
        QTest::newRow("empty") << QByteArray() << std::optional<qint64>();
        QTest::newRow("not a number") << QByteArray("x;y") << std::optional<qint64>();
        // 0 parses as a number but is not the id of a process that could hold the lock, so there
        // is no owner.
        QTest::newRow("zero") << QByteArray("0;") << std::optional<qint64>();
    }
    void lockOwner() {
        QFETCH(QByteArray, lock);
        QFETCH(std::optional<qint64>, pid);
        QCOMPARE(BackupReadings::lockOwner(lock), pid);
    }

    void processLink_data() {
        QTest::addColumn<QByteArray>("stat");
        QTest::addColumn<std::optional<BackupReadings::ProcessLink>>("link");
        using Link = std::optional<BackupReadings::ProcessLink>;
        // The line holds the process id, the name in parentheses, the state and then the parent's
        // id: 4100 is kept, and the leading 4242 is not part of the link.
        QTest::newRow("plain") << QByteArray("4242 (duplicity) S 4100 4242 4100 0 -1\n")
                               << Link({4100, "duplicity"});
        // The name reaches to the last closing parenthesis. Stopping at the first would give "a
        // (b" and take the following fields from the wrong place.
        QTest::newRow("name with blanks and parentheses")
            << QByteArray("77 (a (b) c) R 1 77 77") << Link({1, "a (b) c"});
        QTest::newRow("no parent") << QByteArray("77 (x) R") << Link();
        // A negative parent is refused like other text that is not a plain number, so no link
        // carries an id of -1.
        QTest::newRow("parent not a number") << QByteArray("77 (x) R -1") << Link();
        QTest::newRow("no name") << QByteArray("77 x R 1") << Link();
        QTest::newRow("empty") << QByteArray() << Link();
    }
    void processLink() {
        QFETCH(QByteArray, stat);
        QTEST(BackupReadings::processLink(stat), "link");
    }

    void backupToolRunsUnder_data() {
        using Table = ProcessTable;
        // Maps a process id to its parent's id and its name. A row is true if a backup tool has
        // process 100 among its ancestors.
        QTest::addColumn<Table>("processes");
        QTest::addColumn<bool>("runs");
        // 100 is GNOME Backups' service.
        QTest::newRow("nothing below it") << Table{{100, {1, "deja-dup"}}} << false;
        QTest::newRow("its child")
            << Table{{100, {1, "deja-dup"}}, {101, {100, "duplicity"}}} << true;
        // The parent of 102 is 101, and the parent of 101 is 100, so looking at direct children
        // alone would miss restic.
        QTest::newRow("a grandchild, through a sandbox")
            << Table{{100, {1, "bwrap"}}, {101, {100, "deja-dup"}}, {102, {101, "restic"}}} << true;
        // borg is a backup tool, but its parent is 1, so it says nothing about process 100.
        QTest::newRow("a tool of another process")
            << Table{{100, {1, "deja-dup"}}, {200, {1, "borg"}}} << false;
        // Being a child is not enough, the name must be that of a backup tool. Process 100 has no
        // entry of its own here, and the answer must not need one.
        QTest::newRow("another child of it") << Table{{101, {100, "gpg-agent"}}} << false;
        // 5 and 6 name each other as parent, so following parents from rclone reaches neither 100
        // nor an end. The search has to stop by itself.
        QTest::newRow("parents in a loop") << Table{{5, {6, "rclone"}}, {6, {5, "sh"}}} << false;
    }
    void backupToolRunsUnder() {
        QFETCH(ProcessTable, processes);
        QTEST(BackupReadings::backupToolRunsUnder(100, processes), "runs");
    }

    void when_data() {
        QTest::addColumn<qint64>("time");
        QTest::addColumn<QString>("text");
        // now: 2026-12-15 09:00 in Berlin (08:00 UTC); minutes before it.
        constexpr qint64 now = nine - 3600;
        constexpr qint64 minute = 60;
        QTest::newRow("earlier today") << now - 108 * minute << "Today 07:12";
        // 510 minutes before 09:00 is 00:30 in Berlin but 23:30 of the day before in UTC, so
        // counting days in UTC would give yesterday.
        QTest::newRow("past midnight in the zone, not in UTC")
            << now - 510 * minute << "Today 00:30";
        // Not quite 12 hours back, yet it is yesterday: calendar dates decide, not the hours
        // passed.
        QTest::newRow("late yesterday, under a day ago") << now - 716 * minute << "Yesterday 21:04";
        QTest::newRow("just after midnight yesterday") << now - 1979 * minute << "Yesterday 00:01";
        // Two minutes earlier than the row above, but across midnight: 23:59 on the 13th instead
        // of 00:01 on the 14th. From two days on, the time of day is left out.
        QTest::newRow("two calendar days") << now - 1981 * minute << "2 days ago";
        QTest::newRow("a week") << now - 7 * 1440 * minute << "7 days ago";
        // A time ahead of now but on the same date is worded like any other time today; 70 minutes
        // after 09:00 is 10:10.
        QTest::newRow("clock skew: later today") << now + 70 * minute << "Today 10:10";
    }
    void when() {
        QFETCH(qint64, time);
        // The current time must equal now in when_data, since the offsets in the rows are counted
        // from it.
        QTEST(BackupFormat::when(time, nine - 3600, QTimeZone("Europe/Berlin"),
                                 QLocale(QLocale::English, QLocale::UnitedKingdom)),
              "text");
    }

    // Works on elapsed seconds with no calendar or zone, unlike when: a day is 86400 seconds, and
    // one second less is still 23 hours. Units round down, so 359 seconds are 5 minutes, not 6.
    void ago_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        // A time slightly in the future gives a negative age, which is worded like the first
        // minute instead of showing a minus sign.
        QTest::newRow("clock skew") << qint64(-30) << "just now";
        QTest::newRow("seconds") << qint64(59) << "just now";
        QTest::newRow("minutes") << qint64(5 * 60 + 59) << "5 min ago";
        QTest::newRow("hours") << qint64(2 * 3600 + 1) << "2 h ago";
        QTest::newRow("almost a day") << qint64(24 * 3600 - 1) << "23 h ago";
        QTest::newRow("yesterday") << qint64(24 * 3600) << "yesterday";
        QTest::newRow("days") << qint64(3 * 24 * 3600 + 5) << "3 days ago";
        // The locale formats the number, so US English puts a comma into 1200.
        QTest::newRow("grouped") << qint64(1200 * 24 * 3600) << "1,200 days ago";
    }
    void ago() {
        QFETCH(qint64, seconds);
        QTEST(BackupFormat::ago(seconds, QLocale(QLocale::English, QLocale::UnitedStates)), "text");
    }
};

QTEST_GUILESS_MAIN(TestBackupReading)
#include "tst_backupreading.moc"
