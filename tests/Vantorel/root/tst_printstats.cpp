/*
 * Checks the JSON lines of --print-stats at three levels: the conversion functions with hand-made
 * values, printStats() called in this process, and the vantorel program run as a child. In-process
 * output is caught by pointing standard output at a temporary file for the length of the call. Two
 * of the tests hand their three lines to checkThisMachine(), which compares them with figures the
 * helpers read on their own from /proc, df and Qt's network classes. Other tests replace the
 * sources with fixtures, hide /proc or give the child an environment of its own, so that the
 * expected values are known beforehand.
 */
#include "DefaultsFile.h"
#include "PrintStats.h"
#include "QuietStats.h"
#include "StorageData.h"
#include "StorageReader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cmath>
#include <limits>
#include <unistd.h>

namespace {

// The keys statsJson() must produce. A printed line has "storage" and "apps" besides these. The
// lists are sorted before they are compared, so the order here is free.
const QStringList fieldNames{"cpu",    "user",       "system",     "gpu",      "memory",
                             "app",    "wired",      "compressed", "pressure", "swap",
                             "cpuBar", "gpuBar",     "memoryBar",  "cores",    "up",
                             "down",   "networkBar", "kind",       "ipv4",     "ipv6"};

const QStringList storageNames{"volumes", "read",        "write",    "bar",
                               "backup",  "destination", "progress", "bytes"};

// Takes the list by value, so constants can be passed and stay as they are.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

// kB values of /proc/meminfo.
QMap<QByteArray, double> meminfo() {
    QMap<QByteArray, double> fields;
    QFile file("/proc/meminfo");
    if (!file.open(QIODevice::ReadOnly))
        return fields;
    // The text is read in one go because files in /proc report a size of zero, which makes atEnd()
    // useless as a loop condition.
    for (const QByteArray& line : file.readAll().split('\n')) {
        // "MemTotal:   16384 kB" becomes "MemTotal:", "16384" and "kB"; chopped(1) takes off the
        // colon, which gives MemTotal = 16384. The empty piece after the last newline has a single
        // part and is passed over.
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() >= 2)
            fields.insert(parts[0].chopped(1), parts[1].toDouble());
    }
    return fields;
}

// The interface of the IPv4 default route, as /proc/net/route lists it.
QString defaultRouteInterface() {
    QFile file("/proc/net/route");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        // Column 1 is the destination and column 7 the mask; both are zero for a default route.
        // With several such routes the first one listed wins, whatever its metric.
        if (parts.size() > 7 && parts[1] == "00000000" && parts[7] == "00000000")
            return QString::fromLatin1(parts[0]);
    }
    return {};
}

// "/" as df reports it: available and total bytes.
std::optional<std::pair<qint64, qint64>> rootSpace() {
    QProcess df;
    // -B1 asks for plain bytes, so the figures need no unit conversion.
    df.start("df", {"-B1", "--output=avail,size", "/"});
    if (!df.waitForFinished(5000) || df.exitCode() != 0)
        return std::nullopt;
    // Row 0 is the heading and row 1 holds the two numbers. If there is no row 1, value(1) is
    // empty, the split yields one part instead of two, and the result is nullopt.
    const QList<QByteArray> numbers =
        df.readAllStandardOutput().split('\n').value(1).simplified().split(' ');
    if (numbers.size() != 2)
        return std::nullopt;
    return std::pair(numbers[0].toLongLong(), numbers[1].toLongLong());
}

// What printStats writes on standard output, caught in a file.
template <class Print> QByteArray captured(Print print, int& status) {
    // If the file cannot be opened, print is not called and status keeps the caller's value.
    // Callers start it at -1, so their check for 0 then fails.
    QTemporaryFile output;
    if (!output.open())
        return {};
    // Text still in the buffer belongs to the real standard output; without this flush it would
    // end up in the file.
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(output.handle(), STDOUT_FILENO);
    // Until the descriptor is restored, whatever this process writes to standard output lands in
    // the file.
    status = print();
    // This flush must come before the restore, or the buffered end of the output would miss the
    // file.
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    // The duplicated descriptor shares its offset with the file, which now stands at the end of
    // what was written.
    output.seek(0);
    return output.readAll();
}

// What three ticks printed on this machine must show. `ownProbe` says whether the process that
// printed them was vantorel itself, whose startup-capacity probe measures "/".
void checkThisMachine(const QByteArray& output, bool ownProbe) {
    // The last newline is trimmed first, otherwise split() would return a fourth, empty line. A
    // check that fails in this function returns only from here; the calling test carries on,
    // already marked as failed.
    const QList<QByteArray> lines = output.trimmed().split('\n');
    QCOMPARE(lines.size(), 3);
    QList<QJsonObject> ticks;
    for (const QByteArray& line : lines) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        QVERIFY2(document.isObject(), qPrintable(error.errorString()));
        // Comparing the full sorted key lists catches surplus keys as well as missing ones.
        QCOMPARE(sorted(document.object().keys()),
                 sorted(fieldNames + QStringList{"storage", "apps"}));
        QCOMPARE(sorted(document.object()["storage"].toObject().keys()), sorted(storageNames));
        ticks.append(document.object());
    }
    // Every tick lists at most five applications, heaviest first.
    for (const QJsonObject& tick : ticks) {
        const QJsonArray apps = tick["apps"].toArray();
        QVERIFY(apps.size() <= 5);
        // Starting at the largest double lets the first application pass whatever its size. Equal
        // sizes in a row are accepted, zero bytes are not.
        double previous = std::numeric_limits<double>::max();
        for (const QJsonValue& app : apps) {
            QCOMPARE(sorted(app.toObject().keys()), (QStringList{"bytes", "id", "name"}));
            QVERIFY(app["bytes"].toDouble() > 0 && app["bytes"].toDouble() <= previous);
            previous = app["bytes"].toDouble();
        }
    }
    // Disk rates from the second tick on; "/" first among the volumes.
    const QJsonObject firstStorage = ticks[0]["storage"].toObject();
    const QJsonObject thirdStorage = ticks[2]["storage"].toObject();
    // A rate needs two readings, so the first tick shows a dash.
    QCOMPARE(firstStorage["read"].toString(), "—");
    QVERIFY2(thirdStorage["read"].toString().endsWith("/s"),
             qPrintable(thirdStorage["read"].toString()));
    QVERIFY(thirdStorage["write"].toString().endsWith("/s"));
    const QJsonObject root = thirdStorage["volumes"].toArray().first().toObject();
    QVERIFY(!root["name"].toString().isEmpty());
    if (ownProbe) {
        const auto space = rootSpace();
        QVERIFY(space);
        // The pair holds available bytes first and total bytes second, the order in which df was
        // asked for them. Both sides go through the same formatter, so what is compared is the
        // displayed text.
        QCOMPARE(root["capacity"].toString(), StorageFormat::capacity(space->first, space->second));
    }
    // The first tick has no earlier one to compare with; the third does.
    QCOMPARE(ticks[0]["cpu"].toString(), "Unavailable");
    const QJsonObject third = ticks[2];
    QVERIFY2(QRegularExpression("^\\d+%$").match(third["cpu"].toString()).hasMatch(),
             qPrintable(third["cpu"].toString()));
    QVERIFY(third["user"].toString().startsWith("User "));
    QCOMPARE(third["cores"]["values"].toArray().size(), QThread::idealThreadCount());

    // For "7.4 / 16 GB" the first capture is 7.4, the used amount, and the second is 16, the
    // total.
    const QRegularExpressionMatch memory =
        QRegularExpression("^(\\d+\\.\\d) / (\\d+) GB$").match(third["memory"].toString());
    QVERIFY2(memory.hasMatch(), qPrintable(third["memory"].toString()));
    const QMap<QByteArray, double> kB = meminfo();
    // Divides kB down to units of 1024³ bytes. A MemTotal of 16252928 kB is 15.5 of them, which
    // lround() takes up to 16.
    const double gib = 1024.0 * 1024.0;
    QCOMPARE(memory.captured(2).toInt(), int(std::lround(kB["MemTotal"] / gib)));
    // Adds up memory that cannot simply be dropped like file cache: anonymous and shared pages,
    // unreclaimable slab, kernel stacks, page tables and the zswap pool. The map is const, so a
    // field that this kernel does not list counts as 0.
    const double used = (kB["AnonPages"] + kB["Shmem"] + kB["SUnreclaim"] + kB["KernelStack"] +
                         kB["PageTables"] + kB.value("Zswap")) /
                        gib;
    // /proc/meminfo is read after the tick was printed, and the printed figure has one decimal, so
    // the two may differ a little.
    QVERIFY2(std::abs(memory.captured(1).toDouble() - used) < 0.25,
             qPrintable(QString::number(used)));

    const QString interface = defaultRouteInterface();
    // The checks above need no network and are done by now; the ones below need a default route.
    if (interface.isEmpty())
        QSKIP("this machine has no IPv4 default route");
    QStringList addresses;
    for (const QNetworkAddressEntry& entry :
         QNetworkInterface::interfaceFromName(interface).addressEntries())
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
            addresses.append(entry.ip().toString());
    addresses.sort();
    QVERIFY(!addresses.isEmpty());
    QCOMPARE(third["ipv4"].toString(), addresses.first());
    QVERIFY(third["kind"].toString() != "Unavailable");
    // The connection is known from the first tick on.
    QCOMPARE(ticks[0]["kind"].toString(), third["kind"].toString());
    QCOMPARE(ticks[0]["ipv4"].toString(), addresses.first());
    // From the second tick on the rate is known.
    QVERIFY(third["down"].toString().endsWith("/s"));
}

// The program's environment with a home, settings and data of its own.
QProcessEnvironment isolated(const QTemporaryDir& home, const QString& dataDirs) {
    // Starting from the system environment keeps PATH and the like; the inserts replace only what
    // must differ. The home, config, data and runtime paths all lie under the temporary home, so
    // files written to them can be found there afterwards. LC_ALL makes number formats independent
    // of the machine's locale.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("XDG_DATA_DIRS", dataDirs);
    environment.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    environment.insert("LC_ALL", "C.UTF-8");
    return environment;
}

} // namespace

// Qt Test runs the slots in the order of their declaration and calls a slot once for each row of
// the _data slot named after it.
class TestPrintStats : public QObject {
    Q_OBJECT

private slots:
    void usageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("count without a number") << QStringList{"--print-stats", "--count"};
        QTest::newRow("zero ticks") << QStringList{"--print-stats", "--count", "0"};
        QTest::newRow("not a number") << QStringList{"--print-stats", "--count", "three"};
        QTest::newRow("negative") << QStringList{"--print-stats", "--count", "-1"};
        QTest::newRow("unknown option") << QStringList{"--print-stats", "--verbose"};
        QTest::newRow("extra argument") << QStringList{"--print-stats", "--count", "2", "3"};
        // A valid-looking argument of another mode is still wrong for printStats().
        QTest::newRow("another mode") << QStringList{"--startup-capacity"};
    }

    void usageErrors() {
        QFETCH(QStringList, arguments);
        // printStats() returns its status instead of ending the process, so the rows can be
        // checked without starting the program.
        QCOMPARE(printStats(arguments), 2);
    }

    void fieldsOfATick() {
        // Only some members are set. The rest keep their defaults, which is how the swap text with
        // a dash and the empty ipv6 text are checked.
        PreparedStats stats;
        stats.pressure = MemoryPressure::warning;
        // The indices are out of order on purpose, since the JSON must keep the order 1, 0 rather
        // than sort them.
        stats.cores.groups = {{"Performance", {1, 0}}};
        stats.cores.values = {0.5, 0.25};
        stats.cores.labels = {"50%", "25%"};
        // Halves and eighths are exact in binary, so the arrays can be compared for equality.
        stats.memoryBar = {0.5, 0.125, 0};
        const QJsonObject json = statsJson(stats);
        QCOMPARE(sorted(json.keys()), sorted(fieldNames));
        QCOMPARE(json["pressure"].toString(), "Warning");
        QCOMPARE(json["swap"].toString(), "Swap — GB");
        QCOMPARE(json["ipv6"].toString(), "");
        QCOMPARE(json["memoryBar"].toArray(), (QJsonArray{0.5, 0.125, 0}));
        QCOMPARE(json["cores"].toObject(),
                 (QJsonObject{{"groups", QJsonArray{QJsonObject{{"name", "Performance"},
                                                                {"indices", QJsonArray{1, 0}}}}},
                              {"values", QJsonArray{0.5, 0.25}},
                              {"labels", QJsonArray{"50%", "25%"}}}));
    }

    void fieldsOfStorage() {
        StoragePresentation storage;
        storage.volumes = {{"3f1c", "Data", "1,500 GB free of 2,000 GB", 0.25}};
        storage.bar = {0.5, 0.125};
        QJsonObject json = storageJson(storage);
        QCOMPARE(sorted(json.keys()), sorted(storageNames));
        QCOMPARE(json["volumes"].toArray(),
                 (QJsonArray{QJsonObject{{"id", "3f1c"},
                                         {"name", "Data"},
                                         {"capacity", "1,500 GB free of 2,000 GB"},
                                         {"used", 0.25}}}));
        QCOMPARE(json["bar"].toArray(), (QJsonArray{0.5, 0.125}));
        QCOMPARE(json["read"].toString(), "—");
        QCOMPARE(json["backup"].toString(), "");
        // Without progress the key is still there, with null as its value; the key check above
        // depends on that.
        QVERIFY(json["progress"].isNull());
        storage.progress = 0.6;
        json = storageJson(storage);
        QCOMPARE(json["progress"].toDouble(), 0.6);
    }

    void fieldsOfApps() {
        const QString files = "/usr/share/applications/org.gnome.Nautilus.desktop";
        // 300 << 20 is 314572800 bytes, or 300 MiB. The second row has no path and an empty last
        // member; neither appears in the expected JSON, which has only id, name and bytes.
        const QList<AppMemoryRow> rows{
            {AppMemoryEntry{files, "Files", files, 300 << 20}, "org.gnome.Nautilus"},
            {AppMemoryEntry{"web-pages", "Web pages", std::nullopt, 100 << 20}, ""}};
        QCOMPARE(
            appsJson(rows),
            (QJsonArray{
                QJsonObject{{"id", files}, {"name", "Files"}, {"bytes", 300 << 20}},
                QJsonObject{{"id", "web-pages"}, {"name", "Web pages"}, {"bytes", 100 << 20}}}));
        // No rows give an empty array, not null.
        QCOMPARE(appsJson({}), QJsonArray());
    }

    // The function itself, with standard output caught in a file.
    void threeTicksInProcess() {
        // An environment variable would come too late for this running process, so the locale is
        // set directly. It stays in force for the tests that follow.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        int status = -1;
        const QByteArray output = captured(
            [] {
                return printStats({"--print-stats", "--count", "3"});
            },
            status);
        QCOMPARE(status, 0);
        // Here the printing process is the test itself, so the capacity of "/" is not compared
        // with df.
        checkThisMachine(output, false);
    }

    // An empty file system mounted over /proc, in a mount namespace of the program's own, takes
    // every kernel text the readers use away: each tick still comes, the readings it cannot make
    // shown as unavailable, and the program ends normally.
    void withoutProcFiles() {
        // A trial run shows whether a mount namespace may be made here at all. Without root the
        // condition is already true at its first part, and the trial's result is not waited for.
        QProcess allowed;
        allowed.start("unshare", {"--mount", "true"});
        if (::geteuid() != 0 || !allowed.waitForFinished() || allowed.exitCode() != 0)
            QSKIP("hiding /proc needs root and a mount namespace");
        QTemporaryDir home;
        QProcess program;
        program.setProcessEnvironment(isolated(home, home.filePath("none")));
        // Private propagation keeps the tmpfs from showing up over the machine's own /proc. The
        // path after the script becomes $0 in the shell, and exec puts the program in the shell's
        // place, so the exit status seen below is the program's own.
        program.start("unshare",
                      {"--mount", "--propagation", "private", "sh", "-c",
                       "mount -t tmpfs none /proc && exec \"$0\" --print-stats --count 2",
                       VANTOREL_BIN_DIR "/vantorel"});
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
        const QList<QByteArray> lines = program.readAllStandardOutput().trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        // The second tick has an earlier one to compare with, yet shows what a first tick does.
        const QJsonObject second = QJsonDocument::fromJson(lines[1]).object();
        const QJsonObject unavailable{{"cpu", "Unavailable"},
                                      {"user", "User Unavailable"},
                                      {"system", "System Unavailable"},
                                      {"memory", "Unavailable"},
                                      {"app", "App —"},
                                      {"wired", "Wired —"},
                                      {"compressed", "Compressed —"},
                                      {"pressure", "Unavailable"},
                                      {"swap", "Swap — GB"},
                                      {"cpuBar", QJsonArray{0, 0}},
                                      {"memoryBar", QJsonArray{0, 0, 0}},
                                      {"up", "—"},
                                      {"down", "—"}};
        // Only the listed keys are compared; fields such as "gpu" and "ipv4" are left open. The
        // key is the failure message, so a mismatch names its field.
        for (auto it = unavailable.begin(); it != unavailable.end(); ++it)
            QVERIFY2(second[it.key()] == it.value(), qPrintable(it.key()));
        // Counters that cannot be read show as "Unavailable", unlike the dash of a first tick that
        // merely lacks an earlier reading.
        QCOMPARE(second["storage"]["read"].toString(), "Unavailable");
        QCOMPARE(second["storage"]["volumes"].toArray(), QJsonArray());
        QCOMPARE(second["apps"].toArray(), QJsonArray());
    }

    // The startup volume's free space is there from the first storage tick, before the probe
    // has answered; twenty starts in a row, as twenty renders of the panel would be.
    void startupVolumeFromTheFirstTick() {
        QTemporaryDir config;
        // The settings live in a temporary directory, so the user's own file has no influence on
        // the result.
        DefaultsFile defaults("studio.hushwell.vantorel", config.path());
        for (int start = 0; start < 20; ++start) {
            StorageReaderSetup setup;
            setup.executable = VANTOREL_BIN_DIR "/vantorel";
            // The sources are moved into printStats() and can serve only one call, so each start
            // builds its own, with a new StorageReader that has nothing left over from the start
            // before.
            ModuleSources sources{[] { return std::make_unique<QuietStats>(); },
                                  std::make_unique<StorageReader>(setup), nullptr};
            int status = -1;
            const QByteArray output = captured(
                [&] {
                    return printStats({"--print-stats", "--count", "1"}, std::move(sources),
                                      defaults);
                },
                status);
            QCOMPARE(status, 0);
            const QJsonArray volumes =
                QJsonDocument::fromJson(output).object()["storage"].toObject()["volumes"].toArray();
            QVERIFY(!volumes.isEmpty());
            // The failure message is the number of the start, which tells a first-time failure
            // from an occasional one.
            QVERIFY2(volumes.first()["capacity"].toString() != "Unavailable",
                     qPrintable(QString::number(start)));
        }
    }

    // Network volumes are listed when the stored setting says so, as in the panel.
    void networkVolumesFollowTheSetting_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("names");
        // The order counts, because the printed names are compared as a list; the network volume
        // is expected after the local ones.
        const QStringList local{"Fixture OS", "Data Disk", "Vault"};
        QTest::newRow("not set") << QByteArray("{}") << local;
        QTest::newRow("off") << QByteArray(R"({"showNetworkVolumes": false})") << local;
        QTest::newRow("on") << QByteArray(R"({"showNetworkVolumes": true})")
                            << local + QStringList{"nas"};
    }
    void networkVolumesFollowTheSetting() {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, names);
        QTemporaryDir config;
        // The file name is the identifier given to DefaultsFile below plus ".json", in the same
        // directory. The two must agree or the setting is not found.
        QFile stored(config.filePath("studio.hushwell.vantorel.json"));
        QVERIFY(stored.open(QIODevice::WriteOnly));
        QVERIFY(stored.write(settings) == settings.size());
        // Closing writes out the buffered bytes before anything reads the settings.
        stored.close();
        DefaultsFile defaults("studio.hushwell.vantorel", config.path());
        const QString fixtures = QStringLiteral(VANTOREL_FIXTURES "/storage");
        StorageReaderSetup setup;
        // Mounts and devices come from the fixture tree, so the expected names are the same on
        // every machine.
        setup.roots = {fixtures + "/proc", fixtures + "/sys", fixtures + "/dev"};
        setup.etc = fixtures + "/etc";
        // Nothing exists at this path, so no probe can start and measure the real machine.
        setup.executable = config.filePath("no-probe");
        ModuleSources sources{[] { return std::make_unique<QuietStats>(); },
                              std::make_unique<StorageReader>(setup), nullptr};
        int status = -1;
        const QByteArray output = captured(
            [&] {
                return printStats({"--print-stats", "--count", "1"}, std::move(sources), defaults);
            },
            status);
        QCOMPARE(status, 0);
        QStringList listed;
        for (const QJsonValue volume :
             QJsonDocument::fromJson(output).object()["storage"].toObject()["volumes"].toArray())
            listed.append(volume["name"].toString());
        QCOMPARE(listed, names);
    }

    // The program as a user runs it; it must leave no lock and no settings behind. Its only
    // application is a program started here, found by the desktop entry written for it.
    void threeTicksFromTheProgram() {
        QTemporaryDir home;
        QTemporaryDir data;
        const QString sleeper = data.filePath("vantorel-sleeper");
        const QString entry = data.filePath("applications/vantorel-sleeper.desktop");
        // The copy has a path of its own, which the Exec line below names. Other sleep processes
        // on the machine run from a different path and so do not match the entry.
        QVERIFY(QFile::copy(QStandardPaths::findExecutable("sleep"), sleeper));
        QVERIFY(QDir().mkpath(data.filePath("applications")));
        QFile entryFile(entry);
        QVERIFY(entryFile.open(QIODevice::WriteOnly));
        entryFile.write("[Desktop Entry]\nType=Application\nName=Sleeper\nExec=" +
                        QFile::encodeName(sleeper) + " 60\n");
        // The entry has to be complete on disk before the program looks for it.
        entryFile.close();
        QProcess child;
        child.start(sleeper, {"60"});
        QVERIFY(child.waitForStarted());
        // The checks below return from the function when they fail. The guard stops the child on
        // those ways out too, and it runs before the QProcess it refers to is destroyed.
        const auto stopChild = qScopeGuard([&] {
            child.kill();
            child.waitForFinished();
        });

        QProcess program;
        // The temporary data directory is the only one in XDG_DATA_DIRS, which leaves the
        // machine's installed applications out.
        program.setProcessEnvironment(isolated(home, data.path()));
        program.start(VANTOREL_BIN_DIR "/vantorel", {"--print-stats", "--count", "3"});
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QByteArray output = program.readAllStandardOutput();
        // This time vantorel itself prints, so the capacity of "/" must agree with df.
        checkThisMachine(output, true);
        // The first tick must list the application already. With no output at all, value(0) gives
        // an empty line, and the size check below fails instead of an index running past the end.
        const QJsonArray apps =
            QJsonDocument::fromJson(output.split('\n').value(0)).object()["apps"].toArray();
        QCOMPARE(apps.size(), 1);
        // The id of an application is the full path of its desktop entry.
        QCOMPARE(apps[0]["id"].toString(), entry);
        QCOMPARE(apps[0]["name"].toString(), "Sleeper");
        QVERIFY(apps[0]["bytes"].toDouble() > 0);
        // Hidden entries are included, so a dot directory would be noticed as well. An empty list
        // means that nothing was left in the home, config, data or runtime paths set by
        // isolated().
        QCOMPARE(
            QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
    }
};

// Runs the tests on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestPrintStats)
#include "tst_printstats.moc"
