/*
 * Tests DefaultsFile, a store of JSON values per domain kept in one file per domain, and the
 * XdgFolders lookups. Most tests write through one instance in a temporary folder, then read back
 * through a second instance or straight from disk, so that values held in memory can't hide a bad
 * file. Log output is captured through a process-wide message handler, and write faults are
 * produced with mounts, folder modes and a file-size limit. All tests share one folder path, which
 * cleanup() empties between them, and main() asks for a private mount namespace before anything
 * else runs.
 */
#include "DefaultsFile.h"
#include "FileTesting.h"
#include "PrivateMounts.h"
#include "XdgFolders.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
const QString domain = QStringLiteral("studio.hushwell.vantorel");

// One message, with its category and text held as strings of its own, so it can still be checked
// after the handler has returned.
struct Logged {
    QtMsgType type;
    QString category;
    QString text;
};
// File-wide because a Qt message handler is a plain function pointer and can't carry an object
// with it.
QList<Logged> logged;

// Doesn't pass the message on to the previous handler, so what is logged during a capture goes
// into the list alone.
void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    logged.append({type, QString::fromLatin1(context.category), text});
}

// Collects every log line while it lives.
class LogCapture {
public:
    // Starts from an empty list. Captures share that list, so a second one made while the first
    // lives would wipe the first one's lines.
    LogCapture()
        : m_previous(qInstallMessageHandler(collect)) {
        logged.clear();
    }
    // Puts the old handler back even when a failed QVERIFY leaves the test early.
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    const QList<Logged>& lines() const { return logged; }

private:
    QtMessageHandler m_previous;
};

// Root writes through permission bits, so its folder faults are mounts: a read-only bind mount or
// a tiny tmpfs, in the test's own mount namespace.
bool mountReadOnly(const QByteArray& folder) {
    // It takes two calls because Linux ignores MS_RDONLY when a bind mount is first made. The
    // folder is bound onto itself, and the remount then makes that mount read-only.
    return ::mount(folder.constData(), folder.constData(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, folder.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                   nullptr) == 0;
}

// Fills the file system of `path` until it refuses another byte.
void fill(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    const QByteArray block(4096, 'x');
    // A short write still returns a positive count, so the loop goes on until nothing more fits
    // and write() returns -1.
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // Saved before close(), which may overwrite errno. The comparison then tells a full file
    // system from some other write failure.
    const int error = errno;
    ::close(fd);
    QCOMPARE(error, ENOSPC);
}

void write(const QString& path, const QByteArray& data) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(data), data.size());
}
} // namespace

class TestUserDefaults : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void cleanup() {
        // A mount that a failed fault test left behind; not a mount point otherwise.
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
        // Has to come after the unmount, or it would work on the mounted file system instead of
        // the folder beneath. The folder is then made again at the same path, because m_dir serves
        // all the tests.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    void typedRoundTrip_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("true") << QJsonValue(true);
        QTest::newRow("false") << QJsonValue(false);
        QTest::newRow("integer") << QJsonValue(280);
        QTest::newRow("negative fraction") << QJsonValue(-12.625);
        QTest::newRow("zero") << QJsonValue(0);
        QTest::newRow("string") << QJsonValue(QStringLiteral("turntable"));
        QTest::newRow("string that looks like a Boolean") << QJsonValue(QStringLiteral("true"));
        QTest::newRow("non-ASCII string") << QJsonValue(QStringLiteral("Zürich ☀"));
        QTest::newRow("empty string") << QJsonValue(QString());
        QTest::newRow("array") << QJsonValue(QJsonArray{"network", "system", 3, false});
        QTest::newRow("object") << QJsonValue(
            QJsonObject{{"DP-1", 412.5}, {"HDMI-1", QJsonObject{{"h", 200}}}});
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    }
    void typedRoundTrip() {
        QFETCH(QJsonValue, value);
        {
            // The inner scope ends the first instance before the second one opens the same file.
            DefaultsFile defaults(domain, m_dir.path());
            QVERIFY(defaults.setValue(QStringLiteral("key"), value));
            QCOMPARE(defaults.value(QStringLiteral("key")), value);
        }
        DefaultsFile reread(domain, m_dir.path());
        // Matters most for the null row: a stored null must count as present, while an absent key
        // reads as undefined.
        QVERIFY(reread.contains(QStringLiteral("key")));
        QCOMPARE(reread.value(QStringLiteral("key")).type(), value.type());
        QCOMPARE(reread.value(QStringLiteral("key")), value);
    }

    void absentKeyIsUndefined() {
        DefaultsFile defaults(domain, m_dir.path());
        QVERIFY(defaults.value(QStringLiteral("panelWidth")).isUndefined());
        QVERIFY(!defaults.contains(QStringLiteral("panelWidth")));
        QVERIFY(!QFile::exists(defaults.filePath(domain))); // reading creates nothing
    }

    void valuesSurviveANewInstance() {
        {
            DefaultsFile defaults(domain, m_dir.path());
            QVERIFY(defaults.setValue(QStringLiteral("panelWidth"), 312));
            QVERIFY(defaults.setValue(QStringLiteral("keepsOpen"), true));
            QVERIFY(defaults.setValue(QStringLiteral("weatherStyle"), QStringLiteral("card")));
            // Removes a key stored just before and then overwrites another, so the file must end
            // with panelWidth 312, keepsOpen false and no trace of weatherStyle.
            QVERIFY(defaults.remove(QStringLiteral("weatherStyle")));
            QVERIFY(defaults.setValue(QStringLiteral("keepsOpen"), false));
        }
        DefaultsFile reread(domain, m_dir.path());
        QCOMPARE(reread.persistentDomain(domain),
                 (QJsonObject{{"panelWidth", 312}, {"keepsOpen", false}}));
        // Stored as plain JSON a user can read and edit.
        const QJsonDocument onDisk = QJsonDocument::fromJson(contents(reread.filePath(domain)));
        QCOMPARE(onDisk.object(), reread.persistentDomain(domain));
    }

    void modeBits() {
        // Two levels are missing here, and both must be created with mode 0700.
        const QString folder = m_dir.path() + QStringLiteral("/new/config");
        DefaultsFile defaults(domain, folder);
        QVERIFY(defaults.setValue(QStringLiteral("panelWidth"), 300));
        QCOMPARE(modeOf(m_dir.path() + QStringLiteral("/new")), mode_t(0700));
        QCOMPARE(modeOf(folder), mode_t(0700));
        QCOMPARE(modeOf(defaults.filePath(domain)), mode_t(0600));

        // A file someone made readable to others becomes private again on the next write.
        QVERIFY(::chmod(QFile::encodeName(defaults.filePath(domain)).constData(), 0644) == 0);
        QVERIFY(defaults.setValue(QStringLiteral("panelWidth"), 301));
        QCOMPARE(modeOf(defaults.filePath(domain)), mode_t(0600));
        // An existing folder keeps its own mode.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        QVERIFY(defaults.setValue(QStringLiteral("panelWidth"), 302));
        QCOMPARE(modeOf(folder), mode_t(0755));
    }

    void damagedFileMovedAside_data() {
        QTest::addColumn<QByteArray>("damaged");
        QTest::addColumn<QStringList>("existing"); // names already taken in the folder
        QTest::addColumn<QString>("target");
        const QString json = domain + QStringLiteral(".json");
        QTest::newRow("not JSON") << QByteArray("panelWidth = 300\n") << QStringList()
                                  << json + ".corrupt";
        QTest::newRow("cut short")
            << QByteArray("{\"panelWidth\": 30") << QStringList() << json + ".corrupt";
        QTest::newRow("array, not object")
            << QByteArray("[1, 2]") << QStringList() << json + ".corrupt";
        // A file of zero bytes counts as damaged too, not as a domain without values.
        QTest::newRow("empty") << QByteArray() << QStringList() << json + ".corrupt";
        // The length is passed because the data starts with a zero byte, where a plain C string
        // would end.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe{}", 5) << QStringList()
                                << json + ".corrupt";
        // The first free name is taken: .corrupt, then .corrupt-2, then .corrupt-3. There is no
        // .corrupt-1.
        QTest::newRow("earlier damage kept")
            << QByteArray("{oops") << QStringList{json + ".corrupt"} << json + ".corrupt-2";
        QTest::newRow("two earlier damages kept")
            << QByteArray("{oops") << QStringList{json + ".corrupt", json + ".corrupt-2"}
            << json + ".corrupt-3";
    }
    void damagedFileMovedAside() {
        QFETCH(QByteArray, damaged);
        QFETCH(QStringList, existing);
        QFETCH(QString, target);
        const QDir folder(m_dir.path());
        const QString path = folder.filePath(domain + QStringLiteral(".json"));
        write(path, damaged);
        for (const QString& name : std::as_const(existing))
            write(folder.filePath(name), "earlier " + name.toUtf8());

        // Must be in place before the next line, because the constructor itself finds the damage,
        // moves the file and logs the one line expected.
        LogCapture log;
        DefaultsFile defaults(domain, m_dir.path());
        QCOMPARE(log.lines().size(), 1);
        QCOMPARE(log.lines().first().category, QStringLiteral("studio.hushwell.vantorel.Settings"));
        QVERIFY(log.lines().first().text.contains(target));

        QVERIFY(defaults.persistentDomain(domain).isEmpty());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(contents(folder.filePath(target)), damaged);
        // Files from earlier damage must keep their own contents, which shows that the move
        // replaced none of them.
        for (const QString& name : std::as_const(existing))
            QCOMPARE(contents(folder.filePath(name)), "earlier " + name.toUtf8());

        // The program carries on with a fresh file; the damaged one stays where it was put.
        QVERIFY(defaults.setValue(QStringLiteral("keepsOpen"), true));
        QCOMPARE(DefaultsFile(domain, m_dir.path()).value(QStringLiteral("keepsOpen")),
                 QJsonValue(true));
        QCOMPARE(contents(folder.filePath(target)), damaged);
    }

    // Each row names a way to make the second write fail; the test picks its branch by comparing
    // this text.
    void failedWriteKeepsTheOldFile_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("read-only folder") << QStringLiteral("read-only");
        QTest::newRow("full disk") << QStringLiteral("full");
        QTest::newRow("file-size limit of 0") << QStringLiteral("size limit");
    }
    void failedWriteKeepsTheOldFile() {
        QFETCH(QString, fault);
        const QByteArray folder = QFile::encodeName(m_dir.path());
        const bool root = ::geteuid() == 0;
        // A full disk needs a mount for any user, a read-only folder needs one only for root, and
        // the size limit needs none. Only rows that can't get their mount are skipped.
        if ((fault == u"full" || (fault == u"read-only" && root)) && !privateMounts())
            QSKIP("no mount namespace allowed here");
        // Mounted before the store is created, so the first value already lands on the small file
        // system. At 32 KiB it holds that file and is quickly filled by the filler.
        if (fault == u"full")
            QVERIFY(::mount("tmpfs", folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                            "size=32k,mode=0700") == 0);
        DefaultsFile defaults(domain, m_dir.path());
        QVERIFY(defaults.setValue(QStringLiteral("panelWidth"), 300));
        const QString path = defaults.filePath(domain);
        const QByteArray before = contents(path);
        // Created after the first value is stored, so the count of 1 checked below belongs to the
        // failing write alone.
        QSignalSpy changed(&defaults, &DefaultsFile::changed);

        LogCapture log;
        bool stored = true;
        if (fault == u"read-only" && root) {
            QVERIFY(mountReadOnly(folder));
            stored = defaults.setValue(QStringLiteral("panelWidth"), 400);
            // Each branch lifts its fault right after the attempt, because the checks below read
            // the folder and the last one has to write to it again.
            QVERIFY(::umount2(folder.constData(), MNT_DETACH) == 0);
        } else if (fault == u"read-only") {
            // Without the write bit, an ordinary user can't create, rename or delete entries in
            // the folder, though the files in it stay readable.
            QVERIFY(::chmod(folder.constData(), 0500) == 0);
            stored = defaults.setValue(QStringLiteral("panelWidth"), 400);
            QVERIFY(::chmod(folder.constData(), 0700) == 0);
        } else if (fault == u"full") {
            const QByteArray filler = folder + "/filler";
            fill(filler);
            stored = defaults.setValue(QStringLiteral("panelWidth"), 400);
            // Frees the space again and also keeps the filler out of the folder listing checked
            // below.
            QVERIFY(::unlink(filler.constData()) == 0);
        } else {
            rlimit previous;
            QVERIFY(::getrlimit(RLIMIT_FSIZE, &previous) == 0);
            // Writing past the limit raises SIGXFSZ, which ends the process by default. While it
            // is ignored, the write fails with an error that the store can report.
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit none = previous;
            // Only the soft limit drops to 0. The hard limit stays as it was, so an unprivileged
            // process may raise the soft one again.
            none.rlim_cur = 0;
            QVERIFY(::setrlimit(RLIMIT_FSIZE, &none) == 0);
            stored = defaults.setValue(QStringLiteral("panelWidth"), 400);
            ::setrlimit(RLIMIT_FSIZE, &previous);
            std::signal(SIGXFSZ, oldHandler);
        }
        QVERIFY(!stored);
        QCOMPARE(contents(path), before);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{domain + QStringLiteral(".json")}); // no temporary left behind
        QCOMPARE(log.lines().size(), 1);
        QCOMPARE(log.lines().first().category, QStringLiteral("studio.hushwell.vantorel.Settings"));
        QCOMPARE(log.lines().first().type, QtWarningMsg);
        // This run goes on with the value the user chose.
        QCOMPARE(defaults.value(QStringLiteral("panelWidth")), QJsonValue(400));
        // Listeners hear of the new value even though it didn't reach the disk, since value()
        // already returns 400.
        QCOMPARE(changed.size(), 1);
        // Storing another key writes the whole domain, so the 400 that failed earlier reaches the
        // file along with keepsOpen.
        QVERIFY(defaults.setValue(QStringLiteral("keepsOpen"), true));
        QCOMPARE(DefaultsFile(domain, m_dir.path()).persistentDomain(domain),
                 (QJsonObject{{"panelWidth", 400}, {"keepsOpen", true}}));
    }

    void changeNotification() {
        DefaultsFile defaults(domain, m_dir.path());
        QSignalSpy changed(&defaults, &DefaultsFile::changed);
        QVERIFY(defaults.setValue(QStringLiteral("panelWidth"), 300));
        QVERIFY(defaults.setValue(QStringLiteral("panelWidth"), 300)); // same value: quiet
        QVERIFY(defaults.setValue(QStringLiteral("panelWidth"), QStringLiteral("300"))); // new type
        QVERIFY(defaults.remove(QStringLiteral("absent")));
        // Only differences notify: panelWidth is already the string "300", so this reports
        // keepsOpen alone. The next call leaves panelWidth out, which counts as a change to it,
        // and the last one concerns another domain and stays quiet. That gives the four keys
        // compared below, in that order.
        QVERIFY(defaults.setPersistentDomain({{"panelWidth", "300"}, {"keepsOpen", true}}, domain));
        QVERIFY(defaults.setPersistentDomain({{"keepsOpen", true}}, domain));
        QVERIFY(defaults.setPersistentDomain({{"other", 1}},
                                             QStringLiteral("studio.hushwell.lintrel")));
        QList<QString> keys;
        for (const QList<QVariant>& arguments : std::as_const(changed))
            keys.append(arguments.first().toString());
        QCOMPARE(keys, (QList<QString>{"panelWidth", "panelWidth", "keepsOpen", "panelWidth"}));
    }

    // Reads and writes a domain other than the instance's own, which must leave the own domain
    // empty. Damage is handled differently too: the own file is moved aside on construction, while
    // another domain's file is left in place.
    void otherDomains() {
        const QString old = QStringLiteral("studio.hushwell.lintrel");
        DefaultsFile defaults(domain, m_dir.path());
        QVERIFY(defaults.persistentDomain(old).isEmpty());
        QVERIFY(defaults.setPersistentDomain({{"panelWidth", 250}}, old));
        QCOMPARE(defaults.persistentDomain(old), (QJsonObject{{"panelWidth", 250}}));
        QVERIFY(defaults.persistentDomain(domain).isEmpty());
        QCOMPARE(modeOf(defaults.filePath(old)), mode_t(0600));
        // A damaged other domain reads as empty and stays as it is.
        write(defaults.filePath(old), "{");
        QVERIFY(defaults.persistentDomain(old).isEmpty());
        QCOMPARE(contents(defaults.filePath(old)), QByteArray("{"));
        QVERIFY(!QFile::exists(defaults.filePath(old) + QStringLiteral(".corrupt")));
    }

    void folders_data() {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        // Trailing slashes are dropped from an absolute path. An unset or relative value gives the
        // default below HOME, so "conf" leads to /home/someone/.config.
        QTest::newRow("config set")
            << QByteArray("XDG_CONFIG_HOME") << QByteArray("/x/conf//") << "/x/conf";
        QTest::newRow("config unset")
            << QByteArray("XDG_CONFIG_HOME") << QByteArray() << "/home/someone/.config";
        QTest::newRow("config relative")
            << QByteArray("XDG_CONFIG_HOME") << QByteArray("conf") << "/home/someone/.config";
        QTest::newRow("data set") << QByteArray("XDG_DATA_HOME") << QByteArray("/x/data")
                                  << "/x/data";
        QTest::newRow("data unset")
            << QByteArray("XDG_DATA_HOME") << QByteArray() << "/home/someone/.local/share";
        QTest::newRow("data relative")
            << QByteArray("XDG_DATA_HOME") << QByteArray("./d") << "/home/someone/.local/share";
    }
    void folders() {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        const QByteArray home = qgetenv("HOME");
        const QByteArray previous = qgetenv(variable.constData());
        // Asked separately because qgetenv() returns an empty array both for an unset variable and
        // for one set to nothing.
        const bool wasSet = qEnvironmentVariableIsSet(variable.constData());
        qputenv("HOME", "/home/someone");
        // A null array in the data row stands for an unset variable, which differs from one set to
        // an empty value.
        if (value.isNull())
            qunsetenv(variable.constData());
        else
            qputenv(variable.constData(), value);
        const QString actual =
            variable == "XDG_CONFIG_HOME" ? XdgFolders::configHome() : XdgFolders::dataHome();
        // The environment is restored before the comparison, because a failing QCOMPARE returns at
        // once and would leave the changed values to later tests.
        qputenv("HOME", home);
        if (wasSet)
            qputenv(variable.constData(), previous);
        else
            qunsetenv(variable.constData());
        QCOMPARE(actual, expected);
    }

    void standardUsesTheConfigFolder() {
        // Set before standard() is called, and no earlier test here calls it, so the shared
        // instance can't have taken its folder from another value.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
        DefaultsFile& defaults = DefaultsFile::standard();
        QCOMPARE(defaults.domain(), domain);
        QCOMPARE(defaults.folder(), m_dir.path());
        QVERIFY(defaults.setValue(QStringLiteral("keepsOpen"), true));
        QVERIFY(QFile::exists(m_dir.filePath(domain + QStringLiteral(".json"))));
    }

private:
    QTemporaryDir m_dir;
};

int main(int argc, char* argv[]) {
    // Runs before the application object exists. The result is ignored here because the rows that
    // need mounts call it again and skip themselves if it fails.
    privateMounts();
    QCoreApplication application(argc, argv);
    TestUserDefaults test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_defaultsfile.moc"
