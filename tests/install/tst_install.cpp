/*
 * Installs the build into a temporary prefix and checks the result from outside, by running
 * programs. The first step runs the CMake install that the other tests depend on. They compare the
 * list of files, hand some of them to the validators of the system, and start the installed
 * program, finally with a fake player on the session bus to see that it reaches its adapter.
 */
#include "FakeMprisPlayer.h"
#include "Vantorel/root/ModeOutput.h"

#include <QDBusConnection>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The build tree is the parent of the folder with the binaries; "cmake --install" needs that root.
const QString buildDir = QStringLiteral(VANTOREL_BIN_DIR "/..");

// A status of -1 stands for a program that did not start, crashed or took longer than a minute;
// both outputs are then empty.
struct Run {
    int status = -1;
    QByteArray output;
    QByteArray errors;
};

Run run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

// The program installed as a user or a package would install it, into a folder of the test's own.
class InstallTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void installsTheWholeTree();
    void installedFilesValidate_data();
    void installedFilesValidate();
    void installedProgramRuns();
    void installedProgramFindsItsAdapter();

private:
    QString installed(const QString& path) const { return m_prefix.filePath(path); }

    // Removes the installed tree when the test object is destroyed.
    QTemporaryDir m_prefix;
};

void InstallTest::initTestCase() {
    QVERIFY(m_prefix.isValid());
    const Run install = run(QStringLiteral("cmake"), {QStringLiteral("--install"), buildDir,
                                                      QStringLiteral("--prefix"), m_prefix.path()});
    // A failure here stops the whole run, as no other test has anything to look at without the
    // tree.
    QVERIFY2(install.status == 0, install.errors.constData());
}

void InstallTest::installsTheWholeTree() {
    QStringList files;
    QDirIterator walk(m_prefix.path(), QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext())
        files.append(QDir(m_prefix.path()).relativeFilePath(walk.next()));
    // A directory walk has no fixed order, so the paths are sorted before the comparison. The list
    // is exact: a surplus file fails just like a missing one, and a newly installed file has to be
    // entered at its sorted place.
    files.sort();
    QCOMPARE(files, (QStringList{
                        "bin/vantorel",
                        "libexec/vantorel/libvantorel-program.so",
                        "libexec/vantorel/vantorel-nowplaying-adapter",
                        "share/applications/studio.hushwell.vantorel.desktop",
                        "share/doc/vantorel/changelog.gz",
                        "share/doc/vantorel/copyright",
                        "share/icons/hicolor/scalable/apps/studio.hushwell.vantorel.svg",
                        "share/icons/hicolor/scalable/status/studio.hushwell.vantorel-closed.svg",
                        "share/icons/hicolor/scalable/status/studio.hushwell.vantorel-open.svg",
                        "share/man/man1/vantorel.1.gz",
                        "share/metainfo/studio.hushwell.vantorel.metainfo.xml",
                    }));
    QVERIFY(QFileInfo(installed("bin/vantorel")).isExecutable());
    QVERIFY(QFileInfo(installed("libexec/vantorel/vantorel-nowplaying-adapter")).isExecutable());
}

// "expected" is text the tool must print. For the desktop entry it is empty, which any output
// contains, so that row rests on the exit status and the silent error output.
void InstallTest::installedFilesValidate_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("desktop entry")
        << "desktop-file-validate"
        << QStringList{installed("share/applications/studio.hushwell.vantorel.desktop")}
        << QByteArray();
    QTest::newRow("AppStream")
        << "appstreamcli"
        << QStringList{"validate", "--no-net",
                       installed("share/metainfo/studio.hushwell.vantorel.metainfo.xml")}
        << QByteArray("Validation was successful");
    QTest::newRow("manual page") << "man"
                                 << QStringList{"--warnings", "-l",
                                                installed("share/man/man1/vantorel.1.gz")}
                                 << QByteArray("--print-now-playing");
}

void InstallTest::installedFilesValidate() {
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expected);
    // Skips just the row whose tool is absent; the others still run.
    if (QStandardPaths::findExecutable(tool).isEmpty())
        QSKIP(qPrintable(tool + " is not installed"));
    // Plain ASCII from the manual page, so "\-" reads as a hyphen.
    qputenv("LC_ALL", "C");
    // Both variables stay set for the rest of this process and are inherited by the programs it
    // starts. A fixed width keeps line breaks in the page independent of the terminal.
    qputenv("MANWIDTH", "80");
    const Run check = run(tool, arguments);
    QVERIFY2(check.status == 0, (check.output + check.errors).constData());
    // Warnings can come with an exit status of 0, so any error output fails the check as well.
    QVERIFY2(check.errors.isEmpty(), check.errors.constData());
    QVERIFY2(check.output.contains(expected), check.output.constData());
}

void InstallTest::installedProgramRuns() {
    const Run version = run(installed("bin/vantorel"), {QStringLiteral("--version")});
    QCOMPARE(version.status, 0);
    // Compares the complete standard output, so an extra line before or after the version fails
    // too.
    QCOMPARE(version.output, QByteArray("vantorel " VANTOREL_VERSION "\n"));
}

void InstallTest::installedProgramFindsItsAdapter() {
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("needs a session bus (the test script runs one)");
    // Only the adapter follows a player of this name; without it nothing would be shown.
    FakeMprisPlayer player(
        QStringLiteral("org.mpris.MediaPlayer2.installcheck"),
        {{QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")},
         {QStringLiteral("Metadata"),
          QVariantMap{{QStringLiteral("xesam:title"), QStringLiteral("Installed Song")}}}});
    // The player is on the bus before the program starts. It is also declared first, so it
    // outlives the printer.
    QVERIFY(player.publish());
    ModeOutput printer(installed("bin/vantorel"), {QStringLiteral("--print-now-playing")});
    // The empty check must come first, because constLast() needs at least one line. Only the
    // newest line counts, so earlier lines without the song do no harm.
    QTRY_VERIFY_WITH_TIMEOUT(!printer.lines().isEmpty() &&
                                 printer.lines().constLast().contains("Installed Song"),
                             10000);
}

QTEST_GUILESS_MAIN(InstallTest)
#include "tst_install.moc"
