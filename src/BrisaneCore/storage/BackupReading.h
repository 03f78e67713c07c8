#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariantMap>

#include <optional>

// What the user's backup tool says about their backups.
struct BackupReading {
    enum class State { notConfigured, idle, running };

    State state = State::notConfigured;
    QString tool;                       // the tool's name, shown above its destination
    std::optional<QString> destination; // where it backs up to, in words
    std::optional<qint64> lastBackup;   // seconds since the epoch of the last good backup
    bool neverBackedUp = false;         // configured, but no backup has been made yet
    bool lastRunFailed = false;         // the last run ended without a backup
    std::optional<qint64> lastRun;      // seconds since the epoch of that failed run
    std::optional<double> fraction;     // 0...1 while running
    std::optional<quint64> copied;      // bytes sent so far while running
    std::optional<quint64> total;       // bytes to send while running
    std::optional<QString> speed;       // the tool's own transfer rate text while running

    BackupReading() = default;
    BackupReading(State state, QString tool)
        : state(state)
        , tool(std::move(tool)) {}

    bool operator==(const BackupReading&) const = default;
};

// The backup tools' own texts turned into readings; none means the tool is not set up.
namespace BackupReadings {

// A systemd service from its unit's properties (LoadState, ActiveState, Result,
// ExecMainExitTimestamp and InactiveEnterTimestamp in microseconds): running while it is
// activating, the last backup when its last run succeeded, a failed run with its time otherwise.
std::optional<BackupReading> systemdUnit(const QString& unit, const QVariantMap& properties);

// GNOME Backups (Déjà Dup) from `gsettings list-recursively org.gnome.DejaDup`. It stamps
// last-run when a backup starts and last-backup when one succeeds, so a newer run is running
// while `toolRunning` (its backup tool runs under its service) and has failed otherwise.
std::optional<BackupReading> dejaDup(QByteArrayView settings, bool toolRunning);

// One process as /proc/PID/stat names it: its parent and its command name.
struct ProcessLink {
    qint64 parent = 0;
    QByteArray name;

    bool operator==(const ProcessLink&) const = default;
};
// The parent and name from the text of /proc/PID/stat; none when it does not read as one.
std::optional<ProcessLink> processLink(QByteArrayView stat);
// Whether one of the tools GNOME Backups runs a backup with (duplicity, restic, borg, rclone)
// runs below the process `owner`, among `processes` keyed by process id.
bool backupToolRunsUnder(qint64 owner, const QHash<qint64, ProcessLink>& processes);

// Back In Time, set up, from its worker's progress file ("percent=", "sent=", "speed=" lines)
// while `running`.
BackupReading backInTime(bool running, QByteArrayView progress);

// Where Back In Time keeps the main profile's snapshots, from its config file ("profile1.
// snapshots.path", ".path.host", ".path.user", ".path.profile"); `host` and `user` stand in for
// names it leaves out. None for a profile that is not saved to a local folder.
std::optional<QString> backInTimeSnapshots(QByteArrayView config, const QString& host,
                                           const QString& user);

// When a snapshot was taken, from the name of its folder: Back In Time's "20261215-090000-123"
// and Timeshift's "2026-12-15_09-00-00", local times in `zone`. None for any other name.
std::optional<qint64> snapshotTime(const QString& name, const QTimeZone& zone);
// The newest of the snapshots named `names` (other names left out); none without any.
std::optional<qint64> newestSnapshot(const QStringList& names, const QTimeZone& zone);

// The process id a lock file begins with ("1234", "1234;ondemand", "1234\n…"); none when there is
// none.
std::optional<qint64> lockOwner(QByteArrayView lock);

} // namespace BackupReadings

// The backup block's texts.
namespace BackupFormat {

// "Backing up…" or "Backing up · 42%" while running; when idle "Last backup failed" and when
// ("Last backup failed · Yesterday 21:04"), else "Last backup " and how long ago; "No backup
// yet"; "Idle" when the tool does not tell when it last ran. `now` in seconds since the epoch;
// days are counted in `zone`.
QString status(const BackupReading& reading, qint64 now, const QTimeZone& zone,
               const QLocale& locale = QLocale());
// The tool's name, with where it backs up to: "Déjà Dup · Local folder".
QString destination(const BackupReading& reading);
// What has been sent while running: "1.5 GB of 3.0 GB", "1.5 GB · 12.3MB/s"; empty otherwise.
QString bytes(const BackupReading& reading, const QLocale& locale = QLocale());
// How long ago, in words: "just now", "5 min ago", "2 h ago", "yesterday", "3 days ago".
QString ago(qint64 seconds, const QLocale& locale = QLocale());
// When a run was, by the calendar of `zone`: "Today 09:12", "Yesterday 21:04", "3 days ago".
QString when(qint64 time, qint64 now, const QTimeZone& zone, const QLocale& locale = QLocale());

} // namespace BackupFormat
