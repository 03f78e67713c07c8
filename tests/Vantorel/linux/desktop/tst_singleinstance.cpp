/*
 * Starts real copies of the program and checks that one of them owns each session, while further
 * launches summon that owner over D-Bus and exit. Instance wraps a child process and its log; the
 * tests wait for the ready line in it before they rely on an owner. init() gives each case a fresh
 * folder, executable and bus daemon, environment() points the copies at them, and a SummonReceiver
 * on the same bus records what is relayed. The remaining cases cover the lock file, termination
 * signals, command-line modes, a failed migration and a start without a display.
 */
#include "FileTesting.h"
#include "SingleInstance.h"
#include "SingleInstanceDecision.h"

#include <QDBusConnection>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {
// The tests take this log line as the sign that a copy has become the owner and finished starting.
const QString ready = QStringLiteral("Waiting for summons on the session bus.");
const QString settingsName = QStringLiteral("studio.hushwell.vantorel.json");

// One started copy of the program with its log collected.
class Instance {
public:
    Instance(const QString& program, const QProcessEnvironment& environment,
             const QStringList& arguments = {}) {
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        m_process.setProcessEnvironment(environment);
        // The handler holds a pointer to this object and appends to m_log, so an Instance has to
        // stay where it was constructed.
        QObject::connect(&m_process, &QProcess::readyReadStandardError,
                         [this] { m_log += QString::fromUtf8(m_process.readAllStandardError()); });
    }
    // The process is ended here, while m_log still exists. Members are destroyed in reverse order,
    // so m_log goes before m_process, whose output handler writes to it.
    ~Instance() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    void start() { m_process.start(); }
    QProcess& process() { return m_process; }
    qint32 pid() const { return qint32(m_process.processId()); }
    // False while the process is still starting, not just after it has ended. Tests that read
    // !running() as an exit therefore call waitForStarted() first.
    bool running() const { return m_process.state() == QProcess::Running; }
    // Reads what is still buffered before returning, so the text is complete up to this call and
    // can also be asked for after the process has ended. Earlier output stays in the result.
    QString log() {
        m_log += QString::fromUtf8(m_process.readAllStandardError());
        return m_log;
    }
    // Waits up to ten seconds for the exit. A process ended by a signal it did not handle reports
    // CrashExit and gives false, whatever its exit code.
    bool finishedWithZero() {
        // waitForFinished() is false for a process that has already finished.
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(10000))
            return false;
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    // QProcess itself offers just SIGTERM and SIGKILL, through terminate() and kill(); this also
    // allows SIGINT.
    void signal(int number) { ::kill(pid_t(m_process.processId()), number); }

private:
    QProcess m_process;
    QString m_log;
};
} // namespace

// Starts real copies of the program. Each test case gets its own copy of the executable (so
// copies run by other tests are no peers of these), its own folders and its own session bus.
class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_program = copyProgram(m_dir->path());
        QVERIFY(!m_program.isEmpty());
        QVERIFY(QFile::setPermissions(m_program,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        m_config = m_dir->filePath(QStringLiteral("config"));
        m_data = m_dir->filePath(QStringLiteral("data"));

        m_busDaemon.emplace();
        // With --nofork the daemon remains this QProcess's own child, so cleanup() can kill it.
        // --print-address=1 makes it write its address to standard output, where it is read below.
        m_busDaemon->start(QStringLiteral("dbus-daemon"),
                           {"--session", "--nofork", "--print-address=1"});
        QVERIFY(m_busDaemon->waitForReadyRead(10000));
        m_busAddress = QString::fromUtf8(m_busDaemon->readLine()).trimmed();
        QVERIFY(!m_busAddress.isEmpty());
        m_bus.emplace(QDBusConnection::connectToBus(m_busAddress, QStringLiteral("test")));
        QVERIFY(m_bus->isConnected());
        m_summons.emplace(*m_bus);
    }
    // Takes things down in the reverse order of init(): the receiver, its connection, then the
    // daemon. Resetting m_bus drops just a handle; the connection lives on under its name until
    // disconnectFromBus(). Without that call the next init() would be handed the old connection,
    // whose daemon is gone.
    void cleanup() {
        m_summons.reset();
        m_bus.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("test"));
        m_busDaemon->kill();
        m_busDaemon->waitForFinished();
        m_busDaemon.reset();
        m_dir.reset();
    }

    void secondLaunchSummonsTheFirstAndExits() {
        Instance first(m_program, environment());
        first.start();
        QTRY_VERIFY_WITH_TIMEOUT(first.log().contains(ready), 10000);
        // The spy has to exist before the second launch, or signals relayed early would be missed.
        QSignalSpy relayed(&*m_summons, &SummonReceiver::summoned);

        // The second one gets a settings folder of its own: it must exit before migrating.
        const QString secondConfig = m_dir->filePath(QStringLiteral("second-config"));
        Instance second(m_program, environment(secondConfig));
        second.start();
        QVERIFY(second.finishedWithZero());
        QVERIFY(!QFileInfo::exists(secondConfig));
        QVERIFY(!second.log().contains(ready)); // no delegate was created

        // One launch relays its summons three times, and each signal must carry the first copy's
        // pid.
        QTRY_COMPARE_WITH_TIMEOUT(relayed.size(), 3, 5000);
        for (const QList<QVariant>& arguments : std::as_const(relayed))
            QCOMPARE(arguments.first().toInt(), first.pid());
        QTRY_VERIFY_WITH_TIMEOUT(
            first.log().contains(QStringLiteral("summoned by relay for pid %1").arg(first.pid())),
            5000);
        QVERIFY(first.running());
        // The owner did migrate: its settings hold the marker.
        QVERIFY(QFile(m_config + u'/' + settingsName).open(QIODevice::ReadOnly));
    }

    // Two graphical sessions of the same user, each with its display and bus: each gets an
    // instance, and a second launch in either summons its own.
    void eachSessionHasItsOwnInstance() {
        // The second session gets a bus daemon of its own, next to the one from init().
        QProcess otherDaemon;
        otherDaemon.start(QStringLiteral("dbus-daemon"),
                          {"--session", "--nofork", "--print-address=1"});
        QVERIFY(otherDaemon.waitForReadyRead(10000));
        const QString otherAddress = QString::fromUtf8(otherDaemon.readLine()).trimmed();
        QDBusConnection otherBus =
            QDBusConnection::connectToBus(otherAddress, QStringLiteral("other"));
        QVERIFY(otherBus.isConnected());
        QProcessEnvironment here = environment();
        // No server is started for :91 or :92. environment() selects the offscreen platform, and
        // the numbers are there to set the two sessions apart.
        here.insert(QStringLiteral("DISPLAY"), QStringLiteral(":91"));
        QProcessEnvironment there = environment();
        there.insert(QStringLiteral("DISPLAY"), QStringLiteral(":92"));
        there.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), otherAddress);
        {
            // The enclosing block makes sure that this receiver and the copies are gone before
            // their connection is closed and the second daemon is killed.
            SummonReceiver otherSummons(otherBus);
            Instance first(m_program, here);
            Instance second(m_program, there);
            first.start();
            QTRY_VERIFY_WITH_TIMEOUT(first.log().contains(ready), 10000);
            second.start();
            QVERIFY(second.process().waitForStarted(10000));
            // Waiting for either outcome lets a copy that exits fail at once on the next line,
            // with its log as the message, instead of running into the timeout.
            QTRY_VERIFY_WITH_TIMEOUT(second.log().contains(ready) || !second.running(), 10000);
            QVERIFY2(second.running(), qPrintable(second.log()));
            QVERIFY(QFile::exists(lockFile(here)) && QFile::exists(lockFile(there)));
            QVERIFY(lockFile(here) != lockFile(there));

            // Launches one more copy in each session and listens on that session's bus. The pid
            // relayed there must be that of the owner in the same session, so a summons for the
            // other one fails the comparison.
            for (auto [where, owner, bus] : {std::tuple(here, &first, &*m_summons),
                                             std::tuple(there, &second, &otherSummons)}) {
                QSignalSpy relayed(bus, &SummonReceiver::summoned);
                Instance again(m_program, where);
                again.start();
                QVERIFY(again.finishedWithZero());
                QTRY_COMPARE_WITH_TIMEOUT(relayed.size(), 3, 5000);
                for (const QList<QVariant>& arguments : std::as_const(relayed))
                    QCOMPARE(arguments.first().toInt(), owner->pid());
                QTRY_VERIFY_WITH_TIMEOUT(
                    owner->log().contains(
                        QStringLiteral("summoned by relay for pid %1").arg(owner->pid())),
                    5000);
            }
            // Being summoned must not end either owner.
            QVERIFY(first.running() && second.running());
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("other"));
        otherDaemon.kill();
        otherDaemon.waitForFinished();
    }

    // A copy running a command-line mode owns no panel and hears no summons: a launch beside it
    // must become the owner rather than relay to it and exit.
    void commandLineModesAreNoInstances() {
        Instance stats(m_program, environment(), {"--print-stats"});
        stats.start();
        QVERIFY(stats.process().waitForReadyRead(10000)); // its first line: it is well under way
        // Listens from before the second start, so that the zero count below covers that whole
        // start.
        QSignalSpy relayed(&*m_summons, &SummonReceiver::summoned);

        Instance owner(m_program, environment());
        owner.start();
        QVERIFY(owner.process().waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(owner.log().contains(ready) || !owner.running(), 10000);
        QVERIFY2(owner.running(), qPrintable(owner.log()));
        QVERIFY(owner.log().contains(ready));
        QVERIFY(QFile::exists(m_config + u'/' + settingsName)); // it went on to migrate
        QCOMPARE(relayed.size(), 0);
        QVERIFY(stats.running());
    }

    // A relay names the pid it is meant for, and 0 addresses whichever owner hears it. With an
    // owner of pid 1234, the log must show the relay for pid 0 and must not mention 101234. The
    // relay for 0 is sent second, so its log line marks the moment to check that the first was
    // ignored.
    void relayForAnotherProcessIsIgnored() {
        Instance owner(m_program, environment());
        owner.start();
        QTRY_VERIFY_WITH_TIMEOUT(owner.log().contains(ready), 10000);
        SingleInstanceOwner::relay(owner.pid() + 100000, *m_bus);
        SingleInstanceOwner::relay(0, *m_bus);
        QTRY_VERIFY_WITH_TIMEOUT(
            owner.log().contains(QStringLiteral("summoned by relay for pid 0")), 5000);
        QVERIFY(!owner.log().contains(QStringLiteral("pid %1").arg(owner.pid() + 100000)));
    }

    void lockFileMode() {
        Instance owner(m_program, environment());
        owner.start();
        QTRY_VERIFY_WITH_TIMEOUT(owner.log().contains(ready), 10000);
        const QString folder = m_data + QStringLiteral("/studio.hushwell.vantorel");
        QCOMPARE(modeOf(lockFile()), mode_t(0600));
        QCOMPARE(modeOf(folder), mode_t(0700));
        // The lock file must be the one regular file listed in the folder.
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 QStringList{QFileInfo(lockFile()).fileName()});
    }

    // SIGKILL leaves the program no chance to tidy up, so the lock file stays behind. The kernel
    // drops a flock() lock when its holder dies, so the next start must go by the lock and not by
    // the file's existence.
    void lockLeftByAKilledOwnerDoesNotBlock() {
        Instance killed(m_program, environment());
        killed.start();
        QTRY_VERIFY_WITH_TIMEOUT(killed.log().contains(ready), 10000);
        killed.signal(SIGKILL);
        QVERIFY(killed.process().waitForFinished(5000));
        QVERIFY(QFile::exists(lockFile()));

        Instance next(m_program, environment());
        next.start();
        QTRY_VERIFY_WITH_TIMEOUT(next.log().contains(ready), 10000);
        QVERIFY(next.running());
    }

    void lockHeldElsewhereRelaysToWhoeverHoldsIt() {
        // Holding the lock from here stands for an owner that is no peer (another build of the
        // program, say): the start must settle on the lock alone.
        QVERIFY(QDir().mkpath(QFileInfo(lockFile()).path()));
        // O_CLOEXEC matters because a flock() lock belongs to the open file description. A child
        // that inherited the descriptor would keep the lock held after it is closed here.
        const int held =
            ::open(QFile::encodeName(lockFile()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(held >= 0);
        QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
        QSignalSpy relayed(&*m_summons, &SummonReceiver::summoned);

        Instance refused(m_program, environment());
        refused.start();
        QVERIFY(refused.finishedWithZero());
        QVERIFY(!QFileInfo::exists(m_config));
        QTRY_COMPARE_WITH_TIMEOUT(relayed.size(), 3, 5000);
        // The launch knows no pid for the holder of the lock, so it relays to 0.
        for (const QList<QVariant>& arguments : std::as_const(relayed))
            QCOMPARE(arguments.first().toInt(), 0);

        ::close(held);
        // The descriptor closed above was the last one on the lock, so this start can take it and
        // become the owner.
        Instance owner(m_program, environment());
        owner.start();
        QTRY_VERIFY_WITH_TIMEOUT(owner.log().contains(ready), 10000);
    }

    void lockFolderThatCannotBeMadeRefusesToRun() {
        QVERIFY(QDir().mkpath(m_data));
        // A regular file with the folder's name keeps the lock folder from being created.
        QFile blocker(m_data + QStringLiteral("/studio.hushwell.vantorel"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Instance refused(m_program, environment());
        refused.start();
        // Even this refusal exits with zero, so the log line checked next is what tells it from an
        // ordinary second launch.
        QVERIFY(refused.finishedWithZero());
        QVERIFY(refused.log().contains(QStringLiteral(
            "Could not acquire the single-instance lock; refusing duplicate input ownership.")));
        // No config folder means that the start gave up before it migrated or stored settings.
        QVERIFY(!QFileInfo::exists(m_config));
    }

    // Starts two copies back to back, four times over, since one round might not make them compete
    // closely. Whichever exits must do so with zero, and the other must become the owner and stay.
    void simultaneousStartsEndWithOneOwner() {
        for (int round = 0; round < 4; ++round) {
            Instance a(m_program, environment());
            Instance b(m_program, environment());
            a.start();
            b.start();
            // running() is false for a copy that is still starting, so without this wait the next
            // line could mistake it for one that has exited.
            QVERIFY(a.process().waitForStarted() && b.process().waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(!a.running() || !b.running(), 10000);
            Instance& owner = a.running() ? a : b;
            Instance& other = a.running() ? b : a;
            QVERIFY2(other.finishedWithZero(), qPrintable(other.log()));
            QTRY_VERIFY_WITH_TIMEOUT(owner.log().contains(ready), 10000);
            QTest::qWait(300); // the owner stays
            QVERIFY(owner.running());
            // The owner has to be gone before the next round, or both new copies would find the
            // session taken.
            owner.signal(SIGTERM);
            QVERIFY(owner.finishedWithZero());
        }
    }

    void terminationSignalsQuitCleanly_data() {
        QTest::addColumn<int>("number");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void terminationSignalsQuitCleanly() {
        QFETCH(int, number);
        Instance owner(m_program, environment());
        owner.start();
        QTRY_VERIFY_WITH_TIMEOUT(owner.log().contains(ready), 10000);
        owner.signal(number);
        // SIGTERM and SIGINT kill a process by default, which QProcess reports as a crash. A
        // normal exit with zero shows that the program handled the signal and left through its own
        // shutdown.
        QVERIFY(owner.finishedWithZero());
    }

    void startupCapacity() {
        // An instance runs meanwhile and is not disturbed.
        Instance owner(m_program, environment());
        owner.start();
        QTRY_VERIFY_WITH_TIMEOUT(owner.log().contains(ready), 10000);
        QSignalSpy relayed(&*m_summons, &SummonReceiver::summoned);

        // These folders are the probe's alone. If they do not exist afterwards, the probe wrote no
        // settings, cache or lock file.
        const QString config = m_dir->filePath(QStringLiteral("probe-config"));
        const QString data = m_dir->filePath(QStringLiteral("probe-data"));
        Instance probe(m_program, environment(config, data), {"--startup-capacity"});
        probe.start();
        QVERIFY(probe.finishedWithZero());
        struct statvfs root;
        QCOMPARE(::statvfs("/", &root), 0);
        // Bytes available to an unprivileged user: free blocks times the fragment size. With 1000
        // free blocks of 4096 bytes this is 4096000.
        const qint64 expected = qint64(root.f_bavail * root.f_frsize);

        const QByteArray output = probe.process().readAllStandardOutput();
        // The output must be digits and one newline with nothing around them. \z matches at the
        // very end alone, whereas $ would also match before a final newline.
        QVERIFY2(QRegularExpression(QStringLiteral("\\A[0-9]+\\n\\z"))
                     .match(QString::fromLatin1(output))
                     .hasMatch(),
                 output.constData());
        const qint64 printed = output.trimmed().toLongLong();
        // Free space changes between the probe's measurement and the one above, so a difference of
        // up to 64 MiB, 67108864 bytes, is accepted.
        QVERIFY2(std::abs(printed - expected) <= 64 * 1024 * 1024,
                 qPrintable(QStringLiteral("%1 vs %2").arg(printed).arg(expected)));
        QVERIFY(probe.log().isEmpty());
        QVERIFY(!QFileInfo::exists(config));
        QVERIFY(!QFileInfo::exists(data));

        // Leaves time for a late summons, so that the zero count and the owner's log mean
        // something.
        QTest::qWait(400);
        QCOMPARE(relayed.size(), 0);
        QVERIFY(!owner.log().contains(QStringLiteral("summoned")));
        QVERIFY(owner.running());
    }

    // Refused with the usage, before any lock, setting or migration.
    void otherArgumentListsAreRefused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("capacity plus another") << QStringList{"--startup-capacity", "extra"};
        QTest::newRow("help plus another") << QStringList{"--help", "extra"};
        QTest::newRow("unknown word") << QStringList{"--startup"};
    }
    void otherArgumentListsAreRefused() {
        QFETCH(QStringList, arguments);
        Instance refused(m_program, environment(), arguments);
        refused.start();
        QVERIFY(refused.process().waitForFinished(10000));
        // Exit code 2 sets a refused command line apart from a launch that yields to an owner,
        // which exits with zero.
        QCOMPARE(refused.process().exitCode(), 2);
        // The newline in front requires the usage to begin a line of its own after other text. It
        // goes to standard error, and the last check of this test wants standard output empty.
        QVERIFY2(refused.log().contains(QStringLiteral("\nUsage: vantorel ")),
                 qPrintable(refused.log()));
        QVERIFY(!QFile::exists(lockFile()));
        QVERIFY(!QFileInfo::exists(m_config));
        QVERIFY(refused.process().readAllStandardOutput().isEmpty());
    }

    void help() {
        Instance help(m_program, environment(), {"--help"});
        help.start();
        QVERIFY(help.finishedWithZero());
        // Help that was asked for goes to standard output, unlike the usage shown for refused
        // arguments.
        const QString text = QString::fromLocal8Bit(help.process().readAllStandardOutput());
        QVERIFY(text.startsWith(QStringLiteral("Usage: vantorel")));
        // Each form must begin a line after an indent of two spaces. The space at the end of each
        // pattern makes it match the whole form and not the start of a longer word.
        for (const char* form :
             {"-h, --help ", "--print-stats ", "--count N ", "--render-panel FILE.png "})
            QVERIFY2(text.contains(QStringLiteral("\n  ") + QLatin1String(form)), form);
        QVERIFY(!QFileInfo::exists(m_config));
        QVERIFY(!QFileInfo::exists(m_data));
    }

    void migrationFailureIsLoggedAndStartContinues() {
        QVERIFY(QDir().mkpath(m_data + QStringLiteral("/Lintrel")));
        // The old cache gives the migration something to copy, and the file created below blocks
        // the folder it would be copied into.
        QFile cache(m_data + QStringLiteral("/Lintrel/weather.json"));
        QVERIFY(cache.open(QIODevice::WriteOnly));
        cache.close();
        QFile blocker(m_data + QStringLiteral("/Vantorel"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Instance owner(m_program, environment());
        owner.start();
        QTRY_VERIFY_WITH_TIMEOUT(owner.log().contains(ready), 10000);
        QVERIFY(owner.log().contains(
            QStringLiteral("Vantorel could not finish migrating its local settings/cache.")));
        // Without a settings file there is no marker, so the next start can try the migration
        // again.
        QVERIFY(!QFileInfo::exists(m_config + u'/' + settingsName));
    }

    void runsWithoutADisplay() {
        QProcessEnvironment headless = environment();
        // environment() selects the offscreen platform, which would hide the missing display.
        // WAYLAND_DISPLAY goes too, so that Qt is not pointed at a compositor of the desktop
        // running the tests.
        headless.remove(QStringLiteral("QT_QPA_PLATFORM"));
        headless.remove(QStringLiteral("WAYLAND_DISPLAY"));
        headless.insert(QStringLiteral("DISPLAY"), QStringLiteral(":7913"));
        Instance owner(m_program, headless);
        owner.start();
        QTRY_VERIFY_WITH_TIMEOUT(owner.log().contains(ready), 10000);
        QVERIFY(owner.log().contains(QStringLiteral("No X11 display could be reached")));
        QVERIFY(owner.running());
    }

private:
    // The lock file of the session a copy started with `environment` runs in.
    QString lockFile(const QProcessEnvironment& environment) const {
        // Joins the variables with NUL characters, as Linux lays them out in /proc/<pid>/environ,
        // for example DISPLAY=:91, a NUL, then the next entry. The session derived from this text
        // decides the lock's name, so two environments with different displays and buses lead to
        // different files.
        const QByteArray text = environment.toStringList().join(QChar(0)).toLocal8Bit();
        return m_data + QStringLiteral("/studio.hushwell.vantorel/") +
               SingleInstanceOwner::lockName(SingleInstanceDecision::session(text));
    }
    QString lockFile() const { return lockFile(environment()); }

    // Starts from the test's own environment, so PATH and the like remain, and then redirects
    // folders, platform, bus and logging. An empty argument selects the folder set up by init().
    QProcessEnvironment environment(const QString& config = {}, const QString& data = {}) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.isEmpty() ? m_config : config);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data.isEmpty() ? m_data : data);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Without this the copies would join the session bus of whoever runs the tests and could
        // reach a real instance there.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        // Turns on every level of the program's log categories, because the tests read its
        // progress from the log.
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("studio.hushwell.vantorel.*=true"));
        // Qt may send its log to the system journal when standard error is no terminal. This keeps
        // it on standard error, which Instance reads.
        environment.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
        return environment;
    }

    // The optionals let init() build these anew for each case and cleanup() destroy them in a
    // chosen order.
    std::optional<QTemporaryDir> m_dir;
    QString m_program;
    QString m_config;
    QString m_data;
    std::optional<QProcess> m_busDaemon;
    QString m_busAddress;
    std::optional<QDBusConnection> m_bus;
    std::optional<SummonReceiver> m_summons;
};

// A QCoreApplication is enough: it supplies the event loop that QProcess and D-Bus signals need,
// and the test process itself requires no display.
QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
