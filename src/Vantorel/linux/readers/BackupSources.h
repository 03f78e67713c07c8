#pragma once

#include "PlatformLayer.h"

#include "BackupReading.h"

#include <QDBusConnection>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

// Where the storage reader learns about the user's backups. read() blocks, bounded in time and
// size like a tool run, so the reader calls it on its command pool.
class BackupSource {
public:
    virtual ~BackupSource() = default;
    virtual BackupReading read() = 0;
};

// The folders GSettings looks for schemas in, from the environment as GLib reads it:
// GSETTINGS_SCHEMA_DIR, then the user's and the system's data folders.
QStringList gsettingsSchemaDirectories();

// Where the Linux backup tools are looked for; tests point these at fixtures and a private bus.
struct BackupSetup {
    // The systemd service that makes the backups (the "backupUnit" setting).
    QString unit = QStringLiteral("borgmatic.service");
    // Where systemd is asked about it, in order: the system's manager, then the user's.
    QList<QDBusConnection> systemdBuses{QDBusConnection::systemBus(),
                                        QDBusConnection::sessionBus()};
    // Where GNOME Backups owns its name while its window or a backup is open.
    QDBusConnection session = QDBusConnection::sessionBus();
    QString gsettings = QStringLiteral("/usr/bin/gsettings");
    // Where GSettings finds installed schemas; gsettings only runs when GNOME Backups' is there.
    QStringList schemaDirs = gsettingsSchemaDirectories();
    // Back In Time keeps its settings and worker files under the home folder, and its snapshots
    // in folders named after the machine and the user unless its settings name others.
    QString home;
    QString hostName;
    QString userName;
    // Snapshot folders are named in local time.
    QTimeZone zone = QTimeZone::systemTimeZone();
    // Timeshift's lock and settings are under the root.
    QString root = QStringLiteral("/");
    // Whether a lock's owner still lives, and which processes run under GNOME Backups.
    QString proc = QStringLiteral("/proc");
};

// The backup tools of a Linux desktop, tried in this order, the first one set up answering: a
// systemd service, GNOME Backups (Déjà Dup), Back In Time, Timeshift. None set up gives a
// reading that hides the backup block. No question asked on a bus starts a service there.
class LinuxBackups : public BackupSource {
public:
    static constexpr int timeoutMilliseconds = 2000;
    static constexpr qint64 fileLimit = 65536;

    explicit LinuxBackups(BackupSetup setup = {});

    BackupReading read() override;

private:
    std::optional<BackupReading> systemdUnit() const;
    std::optional<BackupReading> dejaDup() const;
    // Whether GNOME Backups' backup tool runs under the process owning its name: a backup that
    // failed leaves the name owned while its window stays open.
    bool dejaDupToolRunning() const;
    std::optional<BackupReading> backInTime() const;
    std::optional<BackupReading> timeshift() const;
    // Whether the lock file at `path` names a process that still runs.
    bool lockHeld(const QString& path) const;

    BackupSetup m_setup;
};
