#pragma once

#include <QByteArrayView>
#include <QLocale>
#include <QString>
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
// ExecMainExitTimestamp in microseconds): running while it is activating, the last backup when
// its last run succeeded.
std::optional<BackupReading> systemdUnit(const QString& unit, const QVariantMap& properties);

// GNOME Backups (Déjà Dup) from `gsettings list-recursively org.gnome.DejaDup`. `busNameOwned`:
// its service is on the session bus, which with a run newer than the last backup means running.
std::optional<BackupReading> dejaDup(QByteArrayView settings, bool busNameOwned);

// Back In Time, set up, from its worker's progress file ("percent=", "sent=", "speed=" lines)
// while `running`.
BackupReading backInTime(bool running, QByteArrayView progress);

// The process id a lock file begins with ("1234", "1234;ondemand", "1234\n…"); none when there is
// none.
std::optional<qint64> lockOwner(QByteArrayView lock);

} // namespace BackupReadings

// The backup block's texts.
namespace BackupFormat {

// "Backing up…" or "Backing up · 42%" while running; "Last backup " and how long ago when idle;
// "No backup yet"; "Idle" when the tool does not tell when it last ran. `now` in seconds since
// the epoch.
QString status(const BackupReading& reading, qint64 now, const QLocale& locale = QLocale());
// The tool's name, with where it backs up to: "Déjà Dup · Local folder".
QString destination(const BackupReading& reading);
// What has been sent while running: "1.5 GB of 3.0 GB", "1.5 GB · 12.3MB/s"; empty otherwise.
QString bytes(const BackupReading& reading, const QLocale& locale = QLocale());
// How long ago, in words: "just now", "5 min ago", "2 h ago", "yesterday", "3 days ago".
QString ago(qint64 seconds, const QLocale& locale = QLocale());

} // namespace BackupFormat
