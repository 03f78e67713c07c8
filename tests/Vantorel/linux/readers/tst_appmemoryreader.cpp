/*
 * Checks how AppMemoryReader adds up the memory of running processes per application and names
 * each by its desktop entry. Some tests point the reader at a recorded process tree, where ids,
 * sums and order are known exactly. Others start real processes from programs copied into a
 * temporary folder, write entries for them and compare the rows with what /proc says. Those wait
 * with settled() first, since a process still loading would change between two readings. Tests of
 * what is kept between samples use one reader throughout, because a new one has learnt nothing
 * yet.
 */
#include "AppMemoryReader.h"

#include "FileTesting.h"
#include "ProcessText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString fixtures = QStringLiteral(VANTOREL_FIXTURES "/apps-proc");
const QString fixtureHome = fixtures + QStringLiteral("/home");
const QString fixtureShare = fixtures + QStringLiteral("/share");
const QString fixtureFlatpak = fixtures + QStringLiteral("/flatpak-exports");

// The recorded sizes are written in KiB while the rows hold bytes, so every expected number is
// multiplied by this.
constexpr quint64 KiB = 1024;
// More than the fixture's applications, so a row too many would show.
constexpr int anyNumber = 100;

AppMemoryReaderSetup fixtureSetup(const QString& dataHome, const QLocale& locale) {
    AppMemoryReaderSetup setup;
    setup.roots.proc = fixtures + QStringLiteral("/proc");
    setup.dataHome = dataHome;
    setup.dataDirs = {fixtureShare, fixtureFlatpak};
    // With no search path, programs installed on the machine that runs the tests cannot change the
    // fixture's result.
    setup.searchPath = {};
    setup.locale = locale;
    return setup;
}

// "id | name | bytes | icon" per row, so a failure shows the whole list.
QStringList lines(const QList<AppMemoryRow>& rows) {
    QStringList lines;
    for (const AppMemoryRow& row : rows)
        lines.append(QStringLiteral("%1 | %2 | %3 | %4")
                         .arg(row.entry.id, row.entry.name)
                         .arg(row.entry.bytes)
                         .arg(row.icon));
    return lines;
}

// Builds the expected text in the format of lines(), so both must change together. The size is
// given in KiB: 40960 becomes 41943040 in the text.
QString line(const QString& id, const QString& name, quint64 kibibytes, const QString& icon) {
    return QStringLiteral("%1 | %2 | %3 | %4").arg(id, name).arg(kibibytes * KiB).arg(icon);
}

bool write(const QString& path, const QByteArray& text) {
    QFile file(path);
    // A short write counts as failure too. The file is closed on return, so a reader that looks
    // afterwards finds the whole text. An existing file is emptied and refilled, not replaced,
    // which entriesFollowTheFolders relies on.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// Sets a folder's modification time `seconds` into the past, as if it had not changed lately.
bool age(const QString& folder, int seconds) {
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    // File times advance in coarse steps, so two changes in quick succession can carry the same
    // time. With the folder set well into the past, the next change in it is certain to give
    // another time.
    times[0].tv_sec -= seconds;
    // utimensat takes the access time first and the modification time second; both get the same
    // value.
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0) == 0;
}

// The Exec line names the program of the fixture's Firefox processes, so the entry applies to
// them, and the icon differs from the shared entry's "firefox-esr", so a row shows which entry it
// came from.
QByteArray firefoxEntry(const QByteArray& name) {
    return "[Desktop Entry]\nType=Application\nName=" + name +
           "\nExec=/usr/lib/firefox-esr/firefox-esr %u\nIcon=firefox\n";
}

std::optional<quint64> footprintOf(qint64 pid) {
    return ProcessText::footprint(contents(QStringLiteral("/proc/%1/status").arg(pid)));
}

// Waits until the process has loaded its program: its memory stays the same for a moment.
bool settled(qint64 pid) {
    // Two equal readings in a row, 50 ms apart, count as settled. A missing reading never does, so
    // a process that has gone gives false after 100 tries, about five seconds.
    std::optional<quint64> last = footprintOf(pid);
    for (int tries = 0; tries < 100; ++tries) {
        QTest::qWait(50);
        const std::optional<quint64> now = footprintOf(pid);
        if (now && now == last)
            return true;
        last = now;
    }
    return false;
}

// The processes whose parent is `pid`.
QList<qint64> childrenOf(qint64 pid) {
    QList<qint64> children;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 candidate = name.toLongLong(&number);
        // /proc also holds names such as "self", which do not parse as a number and are passed
        // over before any status is read.
        if (number && ProcessText::parentID(
                          contents(QStringLiteral("/proc/%1/status").arg(candidate))) == pid)
            children.append(candidate);
    }
    return children;
}

// A child process that is stopped when the test ends, whatever its outcome.
struct Child : QProcess {
    // A failed QVERIFY returns from the test at once; the destructor still ends the process then.
    // Waiting after the kill also collects it, so it does not linger in /proc for a later test.
    ~Child() override {
        kill();
        waitForFinished();
    }
};

} // namespace

class TestAppMemoryReader : public QObject {
    Q_OBJECT
private slots:
    void fixtureTree_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("expected");
        const QString firefox = fixtureHome + QStringLiteral("/applications/firefox-esr.desktop");
        // An icon given as a full path comes through as it is, where the other rows carry an icon
        // name.
        const QString firefoxIcon = QStringLiteral("/home/u/.local/share/icons/firefox-custom.png");
        const QString files =
            fixtureShare + QStringLiteral("/applications/org.gnome.Nautilus.desktop");
        const QString settings =
            fixtureShare + QStringLiteral("/applications/systemsettings.desktop");
        const QString calculator =
            fixtureFlatpak + QStringLiteral("/applications/org.gnome.Calculator.desktop");
        // Firefox: two processes found by their program, one replaced by an upgrade, with the
        // user's entry; Files: the application and a helper in its scope that another entry
        // starts; web content pooled; the daemon, the interpreter that an entry starts and the
        // portal service whose entry is NoDisplay left out; the kernel thread, the empty process
        // folder and the file beside them skipped.
        QTest::newRow("English")
            << QLocale(QLocale::English, QLocale::UnitedStates)
            << QStringList{line(firefox, "Firefox", 512000 + 10240 + 262144, firefoxIcon),
                           line("web-pages", "Web pages", 102400 + 204800 + 307200, ""),
                           line(files, "Files", 184320 + 2048 + 20480, "org.gnome.Nautilus"),
                           line(settings, "System Settings", 98304 + 1024, "preferences-system"),
                           line(calculator, "Calculator", 40960, "org.gnome.Calculator")};
        // The same processes, sums and order as in English; the locale changes the names taken
        // from the entries, while "Web pages" stays as it is.
        QTest::newRow("German")
            << QLocale(QLocale::German, QLocale::Germany)
            << QStringList{
                   line(firefox, "Firefox-Browser", 512000 + 10240 + 262144, firefoxIcon),
                   line("web-pages", "Web pages", 102400 + 204800 + 307200, ""),
                   line(files, "Dateien", 184320 + 2048 + 20480, "org.gnome.Nautilus"),
                   line(settings, "Systemeinstellungen", 98304 + 1024, "preferences-system"),
                   line(calculator, "Taschenrechner", 40960, "org.gnome.Calculator")};
    }
    void fixtureTree() {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, expected);
        AppMemoryReader reader(fixtureSetup(fixtureHome, locale));
        // The order is part of the check: largest first, from Firefox with 784384 KiB over the web
        // pages with 614400 to Calculator with 40960.
        QCOMPARE(lines(reader.sample(anyNumber)), expected);
        // The limit cuts the list after sorting, so the two largest remain.
        QCOMPARE(lines(reader.sample(2)), expected.first(2));
    }

    void missingProcessRoot() {
        AppMemoryReaderSetup setup = fixtureSetup(fixtureHome, QLocale::c());
        setup.roots.proc = fixtures + QStringLiteral("/no-such-proc");
        QCOMPARE(AppMemoryReader(setup).sample(anyNumber), QList<AppMemoryRow>());
    }

    void physicalMemory() {
        AppMemoryReaderSetup setup = fixtureSetup(fixtureHome, QLocale::c());
        // 16000000 KiB are 16384000000 bytes.
        QCOMPARE(AppMemoryReader(setup).physicalMemory(), std::optional<quint64>(16000000 * KiB));
        setup.roots.proc = fixtures + QStringLiteral("/no-such-proc");
        // An unreadable total is no value at all, not zero.
        QCOMPARE(AppMemoryReader(setup).physicalMemory(), std::optional<quint64>());
    }

    // The entries are read again when a folder's contents change, and only then.
    void entriesFollowTheFolders() {
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("applications"));
        const QString entry = folder + QStringLiteral("/firefox-esr.desktop");
        QVERIFY(QDir().mkpath(folder));
        // The folder has to exist and be old before the reader first looks, so that adding the
        // entry below changes its time for certain.
        QVERIFY(age(folder, 3600));
        AppMemoryReader reader(fixtureSetup(home.path(), QLocale::c()));
        // Firefox is the fixture's largest application, so one row is enough. value(0) turns an
        // empty list into an empty string, which fails the comparison instead of stopping the
        // program.
        const auto firefoxRow = [&] { return lines(reader.sample(1)).value(0); };
        const QString shared = fixtureShare + QStringLiteral("/applications/firefox-esr.desktop");
        const quint64 firefox = 512000 + 10240 + 262144;

        QCOMPARE(firefoxRow(), line(shared, "Firefox ESR", firefox, "firefox-esr"));
        QVERIFY(write(entry, firefoxEntry("Added")));
        // The user's entry wins over the shared one of the same file name.
        QCOMPARE(firefoxRow(), line(entry, "Added", firefox, "firefox"));

        // Rewriting a file in place leaves its folder as it was.
        QVERIFY(age(folder, 1800));
        // Ageing the folder changed its time as well. This sample lets the reader take that in;
        // without it the next one would read the entries again and find the rewritten name.
        QCOMPARE(firefoxRow(), line(entry, "Added", firefox, "firefox"));
        QVERIFY(write(entry, firefoxEntry("Rewritten")));
        // The old name is expected here: the entry's text is new, but the folder's time is not.
        QCOMPARE(firefoxRow(), line(entry, "Added", firefox, "firefox"));

        // Installers replace files by renaming a new one over them.
        QVERIFY(write(entry + QStringLiteral(".new"), firefoxEntry("Replaced")));
        // The C function replaces an existing target, which QFile::rename refuses to do.
        QVERIFY(::rename(QFile::encodeName(entry + QStringLiteral(".new")).constData(),
                         QFile::encodeName(entry).constData()) == 0);
        QCOMPARE(firefoxRow(), line(entry, "Replaced", firefox, "firefox"));

        QVERIFY(QFile::remove(entry));
        // With the user's entry gone, the shared one applies again.
        QCOMPARE(firefoxRow(), line(shared, "Firefox ESR", firefox, "firefox-esr"));
    }

    // A kernel thread is read once; when its number passes to a new process, that one is read.
    void kernelThreadsAreReadOnce() {
        QTemporaryDir dir;
        const QString pidFolder = dir.filePath(QStringLiteral("proc/2"));
        const QString files = fixtures + QStringLiteral("/proc/2840/");
        // Fills the folder with the files of the fixture's Files process. QFile::copy and
        // QFile::link do not overwrite, so status and exe must be absent beforehand. The link may
        // point to a program that is not installed here.
        const auto writeNautilus = [&] {
            return QFile::copy(files + QStringLiteral("status"),
                               pidFolder + QStringLiteral("/status")) &&
                   QFile::copy(files + QStringLiteral("cgroup"),
                               pidFolder + QStringLiteral("/cgroup")) &&
                   QFile::link(QStringLiteral("/usr/bin/nautilus"),
                               pidFolder + QStringLiteral("/exe"));
        };
        QVERIFY(QDir().mkpath(pidFolder));
        QVERIFY(QFile::copy(fixtures + QStringLiteral("/proc/2/status"),
                            pidFolder + QStringLiteral("/status")));
        AppMemoryReaderSetup setup = fixtureSetup(fixtureHome, QLocale::c());
        setup.roots.proc = dir.filePath(QStringLiteral("proc"));
        AppMemoryReader reader(setup);
        QCOMPARE(reader.sample(anyNumber), QList<AppMemoryRow>());

        // The same thread: its files are not read again.
        QVERIFY(QFile::remove(pidFolder + QStringLiteral("/status")));
        QVERIFY(writeNautilus());
        // Had the reader looked at the files again, a row for Files would appear.
        QCOMPARE(reader.sample(anyNumber), QList<AppMemoryRow>());

        // A new process under the same number: a new folder.
        QVERIFY(QDir(pidFolder).removeRecursively());
        QVERIFY(QDir().mkpath(pidFolder));
        QVERIFY(writeNautilus());
        // A reader with no memory of the number shows what the right answer is. Its one row is
        // checked first, so that two empty lists cannot pass as equal.
        const QStringList fresh = lines(AppMemoryReader(setup).sample(anyNumber));
        QCOMPARE(fresh.size(), 1);
        QCOMPARE(lines(reader.sample(anyNumber)), fresh);
    }

    // Two real processes of one program, found by the Exec line of an entry written for it.
    void realProcesses_data() {
        QTest::addColumn<bool>("byName");
        QTest::newRow("Exec by path") << false;
        QTest::newRow("Exec by name on the search path") << true;
    }
    void realProcesses() {
        QFETCH(bool, byName);
        const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
        QVERIFY(!sleep.isEmpty());
        QTemporaryDir dir;
        const QString bin = dir.filePath(QStringLiteral("bin"));
        // A copy under a name of its own keeps other sleep processes on the machine out of the
        // row.
        const QString program = bin + QStringLiteral("/vantorel-sleeper");
        const QString applications = dir.filePath(QStringLiteral("data/applications"));
        const QString entry = applications + QStringLiteral("/vantorel-sleeper.desktop");
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(QDir().mkpath(applications));
        QVERIFY(QFile::copy(sleep, program));
        QVERIFY(write(entry, "[Desktop Entry]\nType=Application\nName=Sleeper\nExec=" +
                                 QFile::encodeName(byName ? "vantorel-sleeper" : program) +
                                 " 30\n"));

        // Declared after the folder, so they are destroyed before it: the processes end before
        // their program is removed.
        Child first, second;
        for (Child* child : {&first, &second}) {
            child->start(program, {QStringLiteral("30")});
            QVERIFY(child->waitForStarted());
        }
        QVERIFY(settled(first.processId()));
        QVERIFY(settled(second.processId()));

        // roots is left at its default here, so the reader looks at the live processes.
        AppMemoryReaderSetup setup;
        setup.dataHome = dir.filePath(QStringLiteral("data"));
        setup.dataDirs = {};
        setup.searchPath = {bin};
        // The sleepers are tiny and may come last on a busy machine, hence a limit of 10000 rows.
        const QList<AppMemoryRow> rows = AppMemoryReader(setup).sample(anyNumber * 100);
        const std::optional<quint64> firstBytes = footprintOf(first.processId());
        const std::optional<quint64> secondBytes = footprintOf(second.processId());
        QVERIFY(firstBytes && secondBytes);

        QList<AppMemoryRow> sleepers;
        for (const AppMemoryRow& row : rows) {
            if (row.entry.bundlePath == entry)
                sleepers.append(row);
        }
        // Two processes of one entry make one row.
        QCOMPARE(sleepers.size(), 1);
        QCOMPARE(sleepers[0].entry.name, QStringLiteral("Sleeper"));
        QCOMPARE(sleepers[0].icon, QString());
        // Subtracted as signed numbers, since a row slightly smaller than the sum would wrap round
        // to a huge unsigned value. The readings are not taken at the same moment, so 64 KiB of
        // difference is allowed.
        const qint64 drift = qint64(sleepers[0].entry.bytes) - qint64(*firstBytes + *secondBytes);
        QVERIFY2(qAbs(drift) <= qint64(64 * KiB), QByteArray::number(drift).constData());
    }

    // The reader keeps what it learnt of a process between samples; a process that runs another
    // program is counted for that program's application from then on, and one that ends is gone.
    void processRunningAnotherProgram() {
        QTemporaryDir dir;
        const QString bin = dir.filePath(QStringLiteral("bin"));
        const QString applications = dir.filePath(QStringLiteral("data/applications"));
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(QDir().mkpath(applications));
        const QString shell = bin + QStringLiteral("/vantorel-shell");
        const QString sleeper = bin + QStringLiteral("/vantorel-sleeper");
        QVERIFY(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sh")), shell));
        QVERIFY(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), sleeper));
        // Each entry is named after its program, so the names below tell which program a process
        // was counted for, and the common prefix separates them from the machine's own
        // applications.
        for (const QString& program : {shell, sleeper}) {
            const QString name = QFileInfo(program).fileName();
            QVERIFY(write(applications + u'/' + name + QStringLiteral(".desktop"),
                          "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() +
                              "\nExec=" + QFile::encodeName(program) + "\n"));
        }
        AppMemoryReaderSetup setup;
        setup.dataHome = dir.filePath(QStringLiteral("data"));
        setup.dataDirs = {};
        setup.searchPath = {};
        // One reader for the whole test: a new one for each sample would have nothing old to hold
        // on to.
        AppMemoryReader reader(setup);
        const auto names = [&reader] {
            QStringList names;
            for (const AppMemoryRow& row : reader.sample(anyNumber * 100)) {
                if (row.entry.name.startsWith(QStringLiteral("vantorel-")))
                    names.append(row.entry.name);
            }
            return names;
        };

        Child child;
        // The shell blocks in read until a line arrives, and exec then puts the sleeper in its
        // place under the same process number.
        child.start(shell,
                    {QStringLiteral("-c"), QStringLiteral("read line; exec '%1' 30").arg(sleeper)});
        QVERIFY(child.waitForStarted());
        QVERIFY(settled(child.processId()));
        // The first sample meets the process as new; the next two can use what was kept of it.
        for (int sample = 0; sample < 3; ++sample)
            QCOMPARE(names(), QStringList{QStringLiteral("vantorel-shell")});
        // Resting forgets the open files; the next sample reads afresh.
        reader.rest();
        QCOMPARE(names(), QStringList{QStringLiteral("vantorel-shell")});

        child.write("go\n");
        const QString exe = QStringLiteral("/proc/%1/exe").arg(child.processId());
        // Waiting here also runs the event loop, which sends the line written above. The link's
        // target shows when the exec has happened.
        QTRY_COMPARE(QFileInfo(exe).symLinkTarget(), sleeper);
        QVERIFY(settled(child.processId()));
        QCOMPARE(names(), QStringList{QStringLiteral("vantorel-sleeper")});

        child.kill();
        // Waiting collects the ended process; until then it would remain in /proc.
        QVERIFY(child.waitForFinished());
        QCOMPARE(names(), QStringList());
    }

    // A launcher script on the search path that an entry starts: the program it replaces itself
    // with, or the script running and the program it started, are the entry's.
    void launcherScript_data() {
        QTest::addColumn<QByteArray>("run");
        QTest::newRow("the script execs the program") << QByteArray("exec");
        QTest::newRow("the script waits for the program") << QByteArray();
    }
    void launcherScript() {
        QFETCH(QByteArray, run);
        QTemporaryDir dir;
        const QString bin = dir.filePath(QStringLiteral("bin"));
        const QString launcher = bin + QStringLiteral("/vantorel-launcher");
        const QString program = bin + QStringLiteral("/vantorel-launched");
        const QString applications = dir.filePath(QStringLiteral("data/applications"));
        const QString entry = applications + QStringLiteral("/vantorel-launcher.desktop");
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(QDir().mkpath(applications));
        QVERIFY(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), program));
        // With "exec" the script's process becomes the program; with nothing in front, the shell
        // starts the program as a child and stays until it ends.
        QVERIFY(write(launcher, "#!/bin/sh\nBIN=" + QFile::encodeName(bin) + "\n" + run +
                                    " \"$BIN/vantorel-launched\" \"$@\"\n"));
        // A newly written file is not executable, and starting the script would fail.
        QVERIFY(QFile::setPermissions(launcher, QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY(write(entry, "[Desktop Entry]\nType=Application\nName=Launcher\n"
                             "Exec=vantorel-launcher 30\n"));

        Child child;
        child.start(launcher, {QStringLiteral("30")});
        QVERIFY(child.waitForStarted());
        const qint64 pid = child.processId();
        // One process in the exec case, two in the other: the script and, last in the list, the
        // program it started.
        QList<qint64> processes{pid};
        if (run.isEmpty()) {
            // The script needs a moment to start its program, so the child is waited for.
            QTRY_COMPARE(childrenOf(pid).size(), 1);
            processes += childrenOf(pid);
        }
        const QString exe = QStringLiteral("/proc/%1/exe").arg(processes.last());
        // Just after the fork a child still shows the shell as its program. The last process is
        // the one to end up running the copy in both cases.
        QTRY_COMPARE(QFileInfo(exe).symLinkTarget(), program);
        for (qint64 process : processes)
            QVERIFY(settled(process));

        AppMemoryReaderSetup setup;
        setup.dataHome = dir.filePath(QStringLiteral("data"));
        setup.dataDirs = {};
        setup.searchPath = {bin};
        const QList<AppMemoryRow> rows = AppMemoryReader(setup).sample(anyNumber * 100);
        quint64 expected = 0;
        // A process that has gone adds nothing, which then shows as a difference in the comparison
        // below.
        for (qint64 process : processes)
            expected += footprintOf(process).value_or(0);

        QList<AppMemoryRow> launched;
        for (const AppMemoryRow& row : rows) {
            if (row.entry.bundlePath == entry)
                launched.append(row);
        }
        QCOMPARE(launched.size(), 1);
        QCOMPARE(launched[0].entry.name, QStringLiteral("Launcher"));
        const qint64 drift = qint64(launched[0].entry.bytes) - qint64(expected);
        QVERIFY2(qAbs(drift) <= qint64(64 * KiB), QByteArray::number(drift).constData());
    }
};

QTEST_GUILESS_MAIN(TestAppMemoryReader)
#include "tst_appmemoryreader.moc"
