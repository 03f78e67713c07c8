/*
 * Finds the backup tool in use and reports whether it runs and when it last finished, by asking
 * D-Bus, running gsettings and looking at lock, settings and snapshot files. read() tries four
 * sources in turn; a source returns none when its tool gives no sign of being set up, and the
 * first value ends the search. The sources gather replies, file texts and folder names and leave
 * their interpretation to BackupReadings. Everything blocks the calling thread: each bus call
 * waits up to timeoutMilliseconds, and file reads stop at fileLimit bytes.
 */
#include "BackupSources.h"

#include "BoundedCommand.h"
#include "XdgFolders.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>

namespace {

const QString systemd = QStringLiteral("org.freedesktop.systemd1");
const QString dejaDupName = QStringLiteral("org.gnome.DejaDup");

// At most `limit` bytes of a small state file; none when it cannot be read.
std::optional<QByteArray> smallFile(const QString& path, qint64 limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A read that fails after the open yields an empty array rather than none, so callers have to
    // cope with an empty text.
    return file.read(limit);
}

// An error reply, a timeout and a reply without arguments all come back as none, so callers may
// take constFirst() of a returned message without checking.
std::optional<QDBusMessage> call(const QDBusConnection& bus, const QString& service,
                                 const QString& path, const QString& interface,
                                 const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // Asking about a tool never starts it: a name nobody owns just fails.
    message.setAutoStartService(false);
    // The limit holds for this one call; a source that makes several calls in a row can wait that
    // long for each.
    const QDBusMessage reply = bus.call(message, QDBus::Block, LinuxBackups::timeoutMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply;
}

// A failed call gives an empty map, which callers cannot tell from an object without properties.
QVariantMap allProperties(const QDBusConnection& bus, const QString& path,
                          const QString& interface) {
    const std::optional<QDBusMessage> reply =
        call(bus, systemd, path, QStringLiteral("org.freedesktop.DBus.Properties"),
             QStringLiteral("GetAll"), {interface});
    return reply ? qdbus_cast<QVariantMap>(reply->arguments().constFirst()) : QVariantMap();
}

// Asks the bus daemon itself, which knows the owners of names, instead of the service behind
// `name`.
std::optional<QDBusMessage> busCall(const QDBusConnection& bus, const QString& method,
                                    const QString& name) {
    return call(bus, QStringLiteral("org.freedesktop.DBus"),
                QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
                method, {name});
}

// A failed call counts as no owner.
bool nameHasOwner(const QDBusConnection& bus, const QString& name) {
    const std::optional<QDBusMessage> reply = busCall(bus, QStringLiteral("NameHasOwner"), name);
    return reply && reply->arguments().constFirst().toBool();
}

} // namespace

QStringList gsettingsSchemaDirectories() {
    QStringList folders = XdgFolders::absolutePaths(qEnvironmentVariable("GSETTINGS_SCHEMA_DIR"));
    // The entries of GSETTINGS_SCHEMA_DIR are schema folders already; a data folder keeps its
    // schemas in this subfolder.
    for (const QString& data : XdgFolders::dataFolders())
        folders.append(data + QStringLiteral("/glib-2.0/schemas"));
    return folders;
}

// Only fields left empty are filled in, so values set by the caller stay. The home folder must
// come first because the user name falls back to its last part: with /home/ann and USER unset, the
// name is "ann".
LinuxBackups::LinuxBackups(BackupSetup setup)
    : m_setup(std::move(setup)) {
    if (m_setup.home.isEmpty())
        m_setup.home = QDir::homePath();
    if (m_setup.hostName.isEmpty())
        m_setup.hostName = QSysInfo::machineHostName();
    if (m_setup.userName.isEmpty())
        m_setup.userName = qEnvironmentVariable("USER", QDir(m_setup.home).dirName());
}

BackupReading LinuxBackups::read() {
    // The order is a precedence: an idle reading from an earlier tool also ends the search, so a
    // later tool is not asked even if it is running.
    for (const auto& source : {&LinuxBackups::systemdUnit, &LinuxBackups::dejaDup,
                               &LinuxBackups::backInTime, &LinuxBackups::timeshift}) {
        if (std::optional<BackupReading> reading = (this->*source)())
            return *reading;
    }
    return {};
}

std::optional<BackupReading> LinuxBackups::systemdUnit() const {
    for (const QDBusConnection& bus : m_setup.systemdBuses) {
        // A bus without a manager on it has nothing to tell, and a call would activate one.
        if (!bus.isConnected() || !nameHasOwner(bus, systemd))
            continue;
        // Loading only reads the unit file; a unit that is not installed reads "not-found".
        const std::optional<QDBusMessage> unit =
            call(bus, systemd, QStringLiteral("/org/freedesktop/systemd1"),
                 QStringLiteral("org.freedesktop.systemd1.Manager"), QStringLiteral("LoadUnit"),
                 {m_setup.unit});
        if (!unit)
            continue;
        const QString path = qdbus_cast<QDBusObjectPath>(unit->arguments().constFirst()).path();
        QVariantMap properties =
            allProperties(bus, path, QStringLiteral("org.freedesktop.systemd1.Unit"));
        // Both interfaces end up in one map for BackupReadings; a key present in both keeps the
        // value of the Service interface.
        properties.insert(
            allProperties(bus, path, QStringLiteral("org.freedesktop.systemd1.Service")));
        // When no reading comes out of these properties, the next bus is asked, so a unit known
        // only to the user's manager is still found.
        if (std::optional<BackupReading> reading =
                BackupReadings::systemdUnit(m_setup.unit, properties))
            return reading;
    }
    return std::nullopt;
}

std::optional<BackupReading> LinuxBackups::dejaDup() const {
    // Without its schema gsettings can only fail: no process is started for that.
    const bool installed =
        std::any_of(m_setup.schemaDirs.cbegin(), m_setup.schemaDirs.cend(), [](const QString& dir) {
            return QFileInfo::exists(dir + QStringLiteral("/org.gnome.DejaDup.gschema.xml"));
        });
    if (!installed || !QFileInfo(m_setup.gsettings).isExecutable())
        return std::nullopt;
    // A BoundedCommand serves a single run, hence the temporary. Its limit is in seconds: 2000 /
    // 1000.0 gives 2.0.
    const std::optional<QByteArray> settings = BoundedCommand().run(
        m_setup.gsettings,
        {QStringLiteral("list-recursively"), QStringLiteral("org.gnome.DejaDup")},
        timeoutMilliseconds / 1000.0);
    if (!settings)
        return std::nullopt;
    return BackupReadings::dejaDup(*settings, dejaDupToolRunning());
}

// Takes the process that owns the name as the root, collects the link of each process in /proc and
// lets BackupReadings search below that root. No connection or no owner means nothing is running.
bool LinuxBackups::dejaDupToolRunning() const {
    if (!m_setup.session.isConnected())
        return false;
    const std::optional<QDBusMessage> reply =
        busCall(m_setup.session, QStringLiteral("GetConnectionUnixProcessID"), dejaDupName);
    if (!reply)
        return false;
    QHash<qint64, BackupReadings::ProcessLink> processes;
    const QDir proc(m_setup.proc);
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        // /proc also holds folders that are not processes, such as "sys"; their names do not
        // convert to a number.
        if (!numeric)
            continue;
        const std::optional<QByteArray> stat =
            smallFile(proc.filePath(entry + QStringLiteral("/stat")), fileLimit);
        // A process may end between the listing and this read; it then has no stat text and is
        // left out.
        if (const std::optional<BackupReadings::ProcessLink> link =
                stat ? BackupReadings::processLink(*stat) : std::nullopt)
            processes.insert(pid, *link);
    }
    return BackupReadings::backupToolRunsUnder(reply->arguments().constFirst().toLongLong(),
                                               processes);
}

// A lock whose owner lives means a running backup and is answered at once. Otherwise a lock file
// or a readable config shows that the tool is set up, and the last snapshot is looked up.
std::optional<BackupReading> LinuxBackups::backInTime() const {
    const QDir state(m_setup.home + QStringLiteral("/.local/share/backintime"));
    const QStringList locks =
        state.entryList({QStringLiteral("worker*.lock")}, QDir::Files, QDir::Name);
    for (const QString& lock : locks) {
        if (!lockHeld(state.filePath(lock)))
            continue;
        // chopped(5) removes ".lock", so "worker1.lock" leads to "worker1.progress" in the same
        // folder.
        const QString progress = state.filePath(lock.chopped(5) + QStringLiteral(".progress"));
        // The held lock alone decides that a backup runs; a missing progress file is passed on as
        // an empty text.
        return BackupReadings::backInTime(true, smallFile(progress, fileLimit).value_or(""));
    }
    const std::optional<QByteArray> config =
        smallFile(m_setup.home + QStringLiteral("/.config/backintime/config"), fileLimit);
    // Lock files left by ended workers still count here as a sign of the tool, even without a
    // config.
    if (locks.isEmpty() && !config)
        return std::nullopt;
    BackupReading reading = BackupReadings::backInTime(false, {});
    // The newest snapshot is what its "last_snapshot" link names.
    const std::optional<QString> snapshots =
        config ? BackupReadings::backInTimeSnapshots(*config, m_setup.hostName, m_setup.userName)
               : std::nullopt;
    // Only the last part of the link's target is parsed as a time. A missing link has an empty
    // target and so hands over an empty name.
    if (snapshots)
        reading.lastBackup = BackupReadings::snapshotTime(
            QFileInfo(QFileInfo(*snapshots + QStringLiteral("/last_snapshot")).symLinkTarget())
                .fileName(),
            m_setup.zone);
    return reading;
}

std::optional<BackupReading> LinuxBackups::timeshift() const {
    // With the default root "/" this path starts with two slashes, which Linux resolves like one.
    const bool running = lockHeld(m_setup.root + QStringLiteral("/var/run/lock/timeshift/lock"));
    if (!running &&
        !QFileInfo::exists(m_setup.root + QStringLiteral("/etc/timeshift/timeshift.json")))
        return std::nullopt;
    // A running backup is reported without listing the snapshots, so this reading gets no last
    // backup time here.
    if (running)
        return BackupReading(BackupReading::State::running, QStringLiteral("Timeshift"));
    // Snapshots on the system's own disk, or on the backup disk while Timeshift has it mounted.
    QStringList snapshots;
    // A folder that does not exist adds no names, so the unmounted backup disk needs no check. The
    // names of all three folders go into one list, from which the newest is chosen.
    for (const QString& folder :
         {QStringLiteral("/timeshift/snapshots"),
          QStringLiteral("/run/timeshift/backup/timeshift/snapshots"),
          QStringLiteral("/run/timeshift/backup/timeshift-btrfs/snapshots")})
        snapshots += QDir(m_setup.root + folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    BackupReading reading(BackupReading::State::idle, QStringLiteral("Timeshift"));
    reading.lastBackup = BackupReadings::newestSnapshot(snapshots, m_setup.zone);
    return reading;
}

// The lock counts as held while /proc has a folder for the process id in its text: 4242 is looked
// up as /proc/4242. An unreadable file or a text without an id counts as not held.
bool LinuxBackups::lockHeld(const QString& path) const {
    const std::optional<QByteArray> text = smallFile(path, fileLimit);
    const std::optional<qint64> pid = text ? BackupReadings::lockOwner(*text) : std::nullopt;
    return pid && QFileInfo::exists(m_setup.proc + QLatin1Char('/') + QString::number(*pid));
}
