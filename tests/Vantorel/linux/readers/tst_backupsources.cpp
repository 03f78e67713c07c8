/*
 * Checks what LinuxBackups reports for borgmatic's systemd unit, Déjà Dup, Back In Time and
 * Timeshift, and which answers when several are set up. Files go below a temporary home and root,
 * while settings for the real gsettings live in a folder kept for the whole run. Peer stands in
 * for services on the test's session bus. setup() ties these together, and each test arranges its
 * files and peers before it calls read(). init clears what the previous test left, and a Peer
 * gives its name back when the test ends.
 */
#include "BackupSources.h"
#include "FileTesting.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <optional>

// Lets a BackupReading travel through a QVariant, which the data columns and QFETCH need.
Q_DECLARE_METATYPE(BackupReading)

namespace {

using State = BackupReading::State;

const QString fixtures = QStringLiteral(VANTOREL_FIXTURES "/backups");
// systemd writes characters that a bus path cannot hold as an underscore and their hex code, so
// _2e is the dot of borgmatic.service.
const QString unitPath = QStringLiteral("/org/freedesktop/systemd1/unit/borgmatic_2eservice");
// 2026-12-15T09:00:00Z
constexpr qint64 nine = 1'797'325'200;

// systemd's manager as far as the backup source asks it: LoadUnit and the unit's properties.
// It answers on its own thread, so a test may block in a read meanwhile.
class FakeSystemd : public QDBusVirtualObject {
public:
    explicit FakeSystemd(QVariantMap properties)
        : m_properties(std::move(properties)) {}

    QString introspect(const QString&) const override { return {}; }
    // LoadUnit is answered with the unit's path and GetAll with the properties, the latter on that
    // path alone. Other calls get an error at once, so an unexpected question fails quickly and
    // does not wait for a timeout.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() == QLatin1String("LoadUnit"))
            connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(unitPath))));
        else if (message.member() == QLatin1String("GetAll") && message.path() == unitPath)
            connection.send(message.createReply(m_properties));
        else
            connection.send(message.createErrorReply(QDBusError::UnknownMethod, "no"));
        return true;
    }

private:
    QVariantMap m_properties;
};

// A private connection to the test's session bus that owns `name`, with an optional systemd
// manager behind it.
class Peer {
public:
    // The name serves twice, as Qt's name for the connection and as the service name on the bus.
    // That is why the destructor can take it from m_bus.name().
    explicit Peer(const QString& name, QVariantMap unit = {})
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)) {
        m_thread.start();
        // Without properties the peer just owns its name, which is all the Déjà Dup test needs.
        if (!unit.isEmpty()) {
            m_systemd = std::make_unique<FakeSystemd>(std::move(unit));
            // SubPath hands calls for paths below this one to the same object, the unit's path
            // among them.
            m_bus.registerVirtualObject("/org/freedesktop/systemd1", m_systemd.get(),
                                        QDBusConnection::SubPath);
            // Calls are delivered in the object's thread. In the test's own thread they would wait
            // for the very read() that waits for their answer.
            m_systemd->moveToThread(&m_thread);
        }
        // The name is claimed last, so whoever finds it on the bus finds the object behind it.
        // This fails when another connection already owns the name, as a desktop session's own
        // systemd would.
        m_registered = m_bus.registerService(name);
    }
    ~Peer() {
        m_bus.unregisterService(m_bus.name());
        m_bus.unregisterObject("/org/freedesktop/systemd1");
        QDBusConnection::disconnectFromBus(m_bus.name());
        // The thread has to be over before the members go: destroying a running QThread ends the
        // program, and the fake must not be answering while it is deleted.
        m_thread.quit();
        m_thread.wait();
    }
    bool registered() const { return m_registered; }

private:
    QDBusConnection m_bus;
    QThread m_thread;
    std::unique_ptr<FakeSystemd> m_systemd;
    bool m_registered = false;
};

} // namespace

class BackupSourcesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void noneSetUp();
    void systemdUnit_data();
    void systemdUnit();
    void unitNotInstalledFallsThrough();
    void noManagerActivatesNothing();
    void dejaDup_data();
    void dejaDup();
    void dejaDupNotInstalledStartsNothing();
    void schemaFolders_data();
    void schemaFolders();
    void backInTime();
    void backInTimeLastSnapshot();
    void timeshift();
    void firstSetUpWins();

private:
    BackupSetup setup() const;
    void dejaDupSettings(const QByteArray& keyfile);

    // Lives as long as the test object, because the environment set in initTestCase points into
    // it. The two below are replaced before each test.
    QTemporaryDir m_settings;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QTemporaryDir> m_root;
};

// GSettings reads a private keyfile through the fixture's compiled schema.
void BackupSourcesTest::initTestCase() {
    // A skip in initTestCase skips the whole class.
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus (run under dbus-run-session)");
    const QString schemas = m_settings.filePath("schemas");
    QVERIFY(QDir().mkpath(schemas));
    QVERIFY(QFile::copy(fixtures + "/org.gnome.DejaDup.gschema.xml",
                        schemas + "/org.gnome.DejaDup.gschema.xml"));
    // GLib reads the compiled form of a schema, not the XML.
    QCOMPARE(QProcess::execute("glib-compile-schemas", {schemas}), 0);
    qputenv("GSETTINGS_SCHEMA_DIR", QFile::encodeName(schemas));
    // The keyfile backend keeps the settings in glib-2.0/settings/keyfile below XDG_CONFIG_HOME,
    // the path dejaDupSettings writes, so the user's own settings stay out of the tests. Programs
    // started from here inherit all three variables.
    qputenv("GSETTINGS_BACKEND", "keyfile");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_settings.filePath("config")));
}

void BackupSourcesTest::init() {
    m_home = std::make_unique<QTemporaryDir>();
    m_root = std::make_unique<QTemporaryDir>();
    // The settings folder outlives a test, so what an earlier one set for Déjà Dup has to be
    // emptied here.
    dejaDupSettings("");
}

BackupSetup BackupSourcesTest::setup() const {
    BackupSetup setup;
    setup.systemdBuses = {QDBusConnection::sessionBus()};
    setup.home = m_home->path();
    setup.root = m_root->path();
    // A fixed zone makes local times in snapshot names comparable: 10:00 in Berlin in December is
    // 09:00 UTC, the value of nine.
    setup.zone = QTimeZone("Europe/Berlin");
    return setup;
}

void BackupSourcesTest::dejaDupSettings(const QByteArray& keyfile) {
    // A failure here leaves this helper alone; the calling test is marked as failed but runs on.
    QVERIFY(writeFile(m_settings.filePath("config/glib-2.0/settings/keyfile"), keyfile));
}

// No tool set up: the reading hides the backup block.
void BackupSourcesTest::noneSetUp() {
    QCOMPARE(LinuxBackups(setup()).read(), BackupReading());
}

void BackupSourcesTest::systemdUnit_data() {
    QTest::addColumn<QVariantMap>("unit");
    QTest::addColumn<BackupReading>("expected");
    BackupReading idle(State::idle, "borgmatic");
    idle.lastBackup = nine;
    // systemd counts microseconds, the reading seconds, so the unit's time is nine times a
    // million, widened to 64 bits first.
    QTest::newRow("idle") << QVariantMap{{"LoadState", "loaded"},
                                         {"ActiveState", "inactive"},
                                         {"Result", "success"},
                                         {"ExecMainExitTimestamp", quint64(nine) * 1'000'000}}
                          << idle;
    // A oneshot unit is "activating" while its command runs. The time of the last finished run
    // still counts as the last backup.
    BackupReading running = idle;
    running.state = State::running;
    QTest::newRow("running") << QVariantMap{{"LoadState", "loaded"},
                                            {"ActiveState", "activating"},
                                            {"Result", "success"},
                                            {"ExecMainExitTimestamp", quint64(nine) * 1'000'000}}
                             << running;
    // The same exit time, but after a failure it is the last run and not a backup, so lastBackup
    // stays unset.
    BackupReading failed(State::idle, "borgmatic");
    failed.lastRunFailed = true;
    failed.lastRun = nine;
    QTest::newRow("failed") << QVariantMap{{"LoadState", "loaded"},
                                           {"ActiveState", "failed"},
                                           {"Result", "exit-code"},
                                           {"ExecMainExitTimestamp", quint64(nine) * 1'000'000}}
                            << failed;
}

void BackupSourcesTest::systemdUnit() {
    QFETCH(QVariantMap, unit);
    QFETCH(BackupReading, expected);
    Peer systemd("org.freedesktop.systemd1", unit);
    QVERIFY(systemd.registered());
    QCOMPARE(LinuxBackups(setup()).read(), expected);
}

// A unit that is not installed reads "not-found": the next tool answers.
void BackupSourcesTest::unitNotInstalledFallsThrough() {
    Peer systemd("org.freedesktop.systemd1", {{"LoadState", "not-found"}});
    QVERIFY(systemd.registered());
    // An empty JSON object is enough: that the file exists means Timeshift is set up.
    QVERIFY(writeFile(m_root->filePath("etc/timeshift/timeshift.json"), "{}"));
    QCOMPARE(LinuxBackups(setup()).read(), BackupReading(State::idle, "Timeshift"));

    // Idle, the newest snapshot on the system's disk or on the backup disk it has mounted.
    QVERIFY(QDir().mkpath(m_root->filePath("timeshift/snapshots/2026-12-14_10-00-00")));
    QVERIFY(QDir().mkpath(
        m_root->filePath("run/timeshift/backup/timeshift-btrfs/snapshots/2026-12-15_10-00-00")));
    // By name alone this folder would sort after both dates, so it shows that names which are no
    // date are passed over. Of the other two, the one on the backup disk is a day newer.
    QVERIFY(QDir().mkpath(m_root->filePath("timeshift/snapshots/not-a-snapshot")));
    BackupReading idle(State::idle, "Timeshift");
    idle.lastBackup = nine;
    QCOMPARE(LinuxBackups(setup()).read(), idle);
}

// A session bus of the test's own whose only service folder would start systemd's manager:
// asking about the backups there starts nothing, while a call that may activate does start it.
void BackupSourcesTest::noManagerActivatesNothing() {
    QTemporaryDir data;
    const QString started = data.filePath("started");
    QVERIFY(writeFile(data.filePath("dbus-1/services/org.freedesktop.systemd1.service"),
                      "[D-BUS Service]\nName=org.freedesktop.systemd1\nExec=/usr/bin/touch " +
                          QFile::encodeName(started) + "\n"));
    QProcess daemon;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables name the temporary folder, so the daemon finds no service files but the one
    // written above.
    environment.insert("XDG_DATA_HOME", data.path());
    environment.insert("XDG_DATA_DIRS", data.path());
    daemon.setProcessEnvironment(environment);
    daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
    // The daemon prints its address when it is ready, so the line is also the sign that it can be
    // connected to.
    QTRY_VERIFY(daemon.canReadLine());
    const QString address = QString::fromUtf8(daemon.readLine().trimmed());
    {
        QDBusConnection bus = QDBusConnection::connectToBus(address, "own");
        QVERIFY(bus.isConnected());
        BackupSetup own = setup();
        // Both the buses asked for systemd and the session bus are replaced; one left alone would
        // send questions to the test's own bus.
        own.systemdBuses = {bus};
        own.session = bus;
        QCOMPARE(LinuxBackups(own).read(), BackupReading());
        QVERIFY(!QFile::exists(started));

        // The started program never takes the name, so only the file tells.
        bus.asyncCall(QDBusMessage::createMethodCall("org.freedesktop.systemd1",
                                                     "/org/freedesktop/systemd1",
                                                     "org.freedesktop.DBus.Peer", "Ping"));
        // Shows that activation works on this bus; without it, the missing file above would prove
        // nothing.
        QTRY_VERIFY(QFile::exists(started));
    }
    // The block above has ended and with it the copies of the connection. A QDBusConnection closes
    // when its last copy is gone, so dropping the name closes it before the daemon stops.
    QDBusConnection::disconnectFromBus("own");
    daemon.terminate();
    QVERIFY(daemon.waitForFinished());
}

void BackupSourcesTest::dejaDup_data() {
    QTest::addColumn<QString>("keyfile");
    QTest::addColumn<bool>("onTheBus");
    QTest::addColumn<bool>("toolRunning");
    QTest::addColumn<BackupReading>("expected");
    BackupReading idle(State::idle, "Déjà Dup");
    idle.destination = "My Passport";
    idle.lastBackup = nine;
    QTest::newRow("succeeded") << "succeeded" << false << false << idle;
    // The name is on the bus and duplicity runs, yet the settings tell of no run newer than the
    // last success, so this is no backup. The rows below take away the tool or the name instead;
    // with all three signs present the state is running.
    QTest::newRow("succeeded, window open, restoring") << "succeeded" << true << true << idle;
    BackupReading failed = idle;
    failed.lastRunFailed = true;
    // The failed run began an hour after the last good backup, which is still reported beside it.
    failed.lastRun = nine + 3600;
    QTest::newRow("failed") << "newer-run" << false << false << failed;
    QTest::newRow("failed, window open") << "newer-run" << true << false << failed;
    QTest::newRow("failed, another program's duplicity runs")
        << "newer-run" << false << true << failed;
    // Made from idle and not from failed: the same settings that mean a failure at rest mean a run
    // under way here.
    BackupReading running = idle;
    running.state = State::running;
    QTest::newRow("backing up") << "newer-run" << true << true << running;
}

// GNOME Backups' settings from fixture files, its service as a peer on the bus and its backup
// tool as a real child process of this test, which owns the peer's name.
void BackupSourcesTest::dejaDup() {
    QFETCH(QString, keyfile);
    QFETCH(bool, onTheBus);
    QFETCH(bool, toolRunning);
    QFETCH(BackupReading, expected);
    QFile settings(fixtures + "/dejadup/" + keyfile + ".keyfile");
    QVERIFY(settings.open(QIODevice::ReadOnly));
    dejaDupSettings(settings.readAll());
    std::unique_ptr<Peer> service;
    if (onTheBus) {
        service = std::make_unique<Peer>("org.gnome.DejaDup");
        QVERIFY(service->registered());
    }
    QProcess tool;
    if (toolRunning) {
        const QString duplicity = m_home->filePath("duplicity");
        // A copy of sleep under the tool's name is enough, since the process is known by its name
        // and its parent.
        QVERIFY(QFile::copy(QStandardPaths::findExecutable("sleep"), duplicity));
        tool.start(duplicity, {"30"});
        QVERIFY(tool.waitForStarted());
    }
    const BackupReading reading = LinuxBackups(setup()).read();
    // Stopped before the comparison, which returns from the test when it fails. Without a started
    // tool both calls do nothing.
    tool.kill();
    tool.waitForFinished();
    QCOMPARE(reading, expected);
}

// Without GNOME Backups' schema, reading the backup state starts no gsettings.
void BackupSourcesTest::dejaDupNotInstalledStartsNothing() {
    const QString started = m_home->filePath("started");
    const QString gsettings = m_home->filePath("gsettings");
    QVERIFY(
        writeFile(gsettings, "#!/bin/sh\ntouch '" + QFile::encodeName(started) + "'\nexit 1\n"));
    QVERIFY(
        QFile::setPermissions(gsettings, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // With the schema present these settings would make Déjà Dup count as set up, as
    // firstSetUpWins shows.
    dejaDupSettings("[org/gnome/deja-dup]\nperiodic=true\n");
    BackupSetup bare = setup();
    bare.gsettings = gsettings;
    bare.schemaDirs = {m_root->path(), m_home->path()};
    QCOMPARE(LinuxBackups(bare).read(), BackupReading());
    QVERIFY(!QFile::exists(started));

    // The counter-check: with the schema's folder added the program is started, so the mark would
    // have shown before. Its failure still gives an empty reading.
    bare.schemaDirs.append(m_settings.filePath("schemas"));
    QCOMPARE(LinuxBackups(bare).read(), BackupReading());
    QVERIFY(QFile::exists(started));
}

void BackupSourcesTest::schemaFolders_data() {
    QTest::addColumn<QByteArray>("schemaDir");
    QTest::addColumn<QByteArray>("dataHome");
    QTest::addColumn<QByteArray>("dataDirs");
    QTest::addColumn<QStringList>("expected");
    // Empty values stand for unset variables, so the folders come from HOME and the two system
    // defaults.
    QTest::newRow("defaults") << QByteArray() << QByteArray() << QByteArray()
                              << QStringList{"/home/someone/.local/share/glib-2.0/schemas",
                                             "/usr/local/share/glib-2.0/schemas",
                                             "/usr/share/glib-2.0/schemas"};
    // The schema variable's folders come first and are taken as they are; the data folders follow,
    // each with glib-2.0/schemas added.
    QTest::newRow("set") << QByteArray("/a:/b") << QByteArray("/h") << QByteArray("/d1:/d2")
                         << QStringList{"/a", "/b", "/h/glib-2.0/schemas", "/d1/glib-2.0/schemas",
                                        "/d2/glib-2.0/schemas"};
    // A relative entry drops out of a list, but a relative data home is replaced by the default
    // below HOME.
    QTest::newRow("relative entries left out")
        << QByteArray("s:/a") << QByteArray("h") << QByteArray("d:/d2")
        << QStringList{"/a", "/home/someone/.local/share/glib-2.0/schemas", "/d2/glib-2.0/schemas"};
}

// The folders follow the environment as GLib reads it.
void BackupSourcesTest::schemaFolders() {
    QFETCH(QByteArray, schemaDir);
    QFETCH(QByteArray, dataHome);
    QFETCH(QByteArray, dataDirs);
    QFETCH(QStringList, expected);
    const QList<QByteArray> names{"HOME", "GSETTINGS_SCHEMA_DIR", "XDG_DATA_HOME", "XDG_DATA_DIRS"};
    const QList<QByteArray> values{"/home/someone", schemaDir, dataHome, dataDirs};
    QList<std::optional<QByteArray>> previous;
    for (qsizetype index = 0; index < names.size(); ++index) {
        const char* name = names[index].constData();
        // An optional keeps a variable that was unset apart from one set to nothing, so each is
        // put back as it was.
        previous.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                        : std::nullopt);
        if (values[index].isEmpty())
            qunsetenv(name);
        else
            qputenv(name, values[index]);
    }
    // Asked once, with the environment restored before the comparison: a failing QCOMPARE returns
    // at once and would leave later tests with a false HOME and without their schema folder.
    const QStringList folders = gsettingsSchemaDirectories();
    for (qsizetype index = 0; index < names.size(); ++index) {
        if (previous[index])
            qputenv(names[index].constData(), *previous[index]);
        else
            qunsetenv(names[index].constData());
    }
    QCOMPARE(folders, expected);
}

// A worker lock whose process lives (this test's own) means running, with its progress file.
void BackupSourcesTest::backInTime() {
    const QString state = m_home->filePath(".local/share/backintime/");
    QVERIFY(writeFile(m_home->filePath(".config/backintime/config"), "config.version=6\n"));
    QCOMPARE(LinuxBackups(setup()).read(), BackupReading(State::idle, "Back In Time"));

    QVERIFY(
        writeFile(state + "worker2.lock", QByteArray::number(QCoreApplication::applicationPid())));
    // The percentage becomes a fraction, 42 to 0.42, the commas drop out of the byte count, and
    // the speed is kept as text.
    QVERIFY(writeFile(state + "worker2.progress",
                      "[progress]\npercent=42\nsent=1,234,567,890\nspeed=12.30MB/s\n"));
    BackupReading running(State::running, "Back In Time");
    running.fraction = 0.42;
    running.copied = 1'234'567'890;
    running.speed = "12.30MB/s";
    QCOMPARE(LinuxBackups(setup()).read(), running);

    // A lock left behind by a process that is gone.
    QProcess ended;
    ended.start("true");
    QVERIFY(ended.waitForFinished());
    QVERIFY(writeFile(state + "worker2.lock", QByteArray::number(ended.processId())));
    QCOMPARE(LinuxBackups(setup()).read(), BackupReading(State::idle, "Back In Time"));
}

// Idle, the last backup is the snapshot Back In Time's link names, in the folder its settings
// give.
void BackupSourcesTest::backInTimeLastSnapshot() {
    // Put together from the settings below: the path, then backintime, the host, the user and the
    // profile's number 1.
    const QString snapshots = m_root->filePath("backups/backintime/pc/ann/1");
    QVERIFY(writeFile(m_home->filePath(".config/backintime/config"),
                      "profile1.snapshots.path=" + QFile::encodeName(m_root->filePath("backups")) +
                          "\nprofile1.snapshots.path.host=pc\nprofile1.snapshots.path.user=ann\n"));
    QVERIFY(QDir().mkpath(snapshots + "/20261214-090000-001"));
    QVERIFY(QDir().mkpath(snapshots + "/20261215-100000-123"));
    // The link is relative, so it names a snapshot in its own folder. 20261215-100000 is ten
    // o'clock in Berlin, which is nine.
    QVERIFY(QFile::link("20261215-100000-123", snapshots + "/last_snapshot"));
    BackupReading idle(State::idle, "Back In Time");
    idle.lastBackup = nine;
    QCOMPARE(LinuxBackups(setup()).read(), idle);
}

void BackupSourcesTest::timeshift() {
    const QString lock = m_root->filePath("var/run/lock/timeshift/lock");
    // The process number stands before the semicolon. The lock alone is enough for a running
    // backup; no settings file exists yet.
    QVERIFY(writeFile(lock, QByteArray::number(QCoreApplication::applicationPid()) + ";ondemand"));
    QCOMPARE(LinuxBackups(setup()).read(), BackupReading(State::running, "Timeshift"));
    QVERIFY(QFile::remove(lock));
    // With neither lock nor settings, Timeshift does not count as set up.
    QCOMPARE(LinuxBackups(setup()).read(), BackupReading());
    QVERIFY(writeFile(m_root->filePath("etc/timeshift/timeshift.json"), "{}"));
    QCOMPARE(LinuxBackups(setup()).read(), BackupReading(State::idle, "Timeshift"));
}

// With several tools set up, the first in order answers.
void BackupSourcesTest::firstSetUpWins() {
    QVERIFY(writeFile(m_root->filePath("etc/timeshift/timeshift.json"), "{}"));
    // The tools are added from the last in order to the first, so each new one has to displace the
    // answer before it: Timeshift, Back In Time, Déjà Dup, borgmatic.
    QVERIFY(writeFile(m_home->filePath(".config/backintime/config"), "config.version=6\n"));
    QCOMPARE(LinuxBackups(setup()).read().tool, "Back In Time");
    dejaDupSettings("[org/gnome/deja-dup]\nperiodic=true\n");
    QCOMPARE(LinuxBackups(setup()).read().tool, "Déjà Dup");
    // A loaded unit with no state or times is already enough for borgmatic to answer.
    Peer systemd("org.freedesktop.systemd1", {{"LoadState", "loaded"}});
    QVERIFY(systemd.registered());
    QCOMPARE(LinuxBackups(setup()).read().tool, "borgmatic");
}

QTEST_GUILESS_MAIN(BackupSourcesTest)
#include "tst_backupsources.moc"
