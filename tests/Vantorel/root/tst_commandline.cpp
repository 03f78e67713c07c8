// The installed program's argument handling, run as a user runs it: every refused argument list
// ends at once with the usage and status 2, and never starts the application.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the installed program as a child process for each argument list and checks what comes back:
// exit status, standard output and standard error. The slots all go through run(), which gives the
// child a temporary home and no display and hands the result back as an Outcome. Slots with a
// _data twin are called by Qt Test once per row of that table, so a new case is usually just a new
// row. The temporary home is shared by all the runs, so a file one run leaves there is still
// present for the next.
class CommandLineTest : public QObject {
    Q_OBJECT

    struct Outcome {
        // Stays -1 when the program timed out or crashed, a value no test expects, so both show up
        // as a status mismatch.
        int status = -1;
        QByteArray output;
        QByteArray errors;
    };

    // Blocks until the program ends, for at most 20 seconds, and returns what it wrote. The two
    // output streams stay separate, so a test can require one of them to be empty.
    Outcome run(const QStringList& arguments) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without these two variables the child cannot find the desktop of whoever runs the tests,
        // so a list wrongly accepted does not put a window on it.
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        // Home, config and data all point into the temporary directory, which keeps the user's own
        // settings from affecting the result and from being changed by it.
        environment.insert("HOME", m_home.path());
        environment.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        environment.insert("XDG_DATA_HOME", m_home.filePath("data"));
        program.setProcessEnvironment(environment);
        program.start(VANTOREL_BIN_DIR "/vantorel", arguments);
        // A started application would run on, headless, until killed.
        if (!program.waitForFinished(20000)) {
            program.kill();
            program.waitForFinished();
            return {};
        }
        // QProcess gives a meaningful exit code only after a normal exit, so a crash is mapped to
        // -1 first.
        return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
                program.readAllStandardOutput(), program.readAllStandardError()};
    }

private slots:
    // Each row pairs an argument list with the reason expected on the first error line, without
    // the "vantorel: " prefix that refusedArguments() adds.
    void refusedArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("unknown") << QStringList{"--bogus"} << QByteArray("Unknown option 'bogus'");
        QTest::newRow("one dash") << QStringList{"-bogus"} << QByteArray("Unknown option 'bogus'");
        QTest::newRow("mistyped version")
            << QStringList{"--versoin"} << QByteArray("Unknown option 'versoin'");
        QTest::newRow("mistyped settings")
            << QStringList{"--setings"} << QByteArray("Unknown option 'setings'");
        QTest::newRow("mistyped mode")
            << QStringList{"--print-stat"} << QByteArray("Unknown option 'print-stat'");
        // A valid mode in front does not hide the unknown option: the version must not be printed
        // here.
        QTest::newRow("version and unknown")
            << QStringList{"--version", "--bogus"} << QByteArray("Unknown option 'bogus'");
        // Of two modes that clash, the reason names the one given second, here --version and in
        // the "two verbs" row --quit.
        QTest::newRow("two modes") << QStringList{"--help", "--version"}
                                   << QByteArray("--version goes with no other mode");
        QTest::newRow("given twice") << QStringList{"--print-stats", "--count", "1", "--count", "2"}
                                     << QByteArray("--count is given twice");
        QTest::newRow("two verbs")
            << QStringList{"--toggle", "--quit"} << QByteArray("--quit goes with no other mode");
        QTest::newRow("verb with an option") << QStringList{"--hide", "--count", "1"}
                                             << QByteArray("--count does not go with --hide");
        QTest::newRow("stray word")
            << QStringList{"word"} << QByteArray("unexpected argument 'word'");
        QTest::newRow("stray word after a mode")
            << QStringList{"--settings", "word"} << QByteArray("unexpected argument 'word'");
        QTest::newRow("extra file") << QStringList{"--render-panel", "p.png", "extra"}
                                    << QByteArray("unexpected argument 'extra'");
        // The option after --render-panel must not be swallowed as its file name.
        QTest::newRow("option for a file")
            << QStringList{"--render-panel", "--layout", "horizontal"}
            << QByteArray("--render-panel needs the file to write");
        QTest::newRow("settings picture without a file")
            << QStringList{"--render-settings", "--appearance", "dark"}
            << QByteArray("--render-settings needs the file to write");
        QTest::newRow("settings picture without a look")
            << QStringList{"--render-settings", "s.png"}
            << QByteArray("--appearance is light or dark");
        // This row and the next sit on either side of the accepted range of 1 to 8192: 100000 is
        // above it and 0 below.
        QTest::newRow("too wide") << QStringList{"--render-panel", "p.png", "--width", "100000"}
                                  << QByteArray("--width and --height are pixels from 1 to 8192");
        QTest::newRow("no height") << QStringList{"--render-panel", "p.png", "--height", "0"}
                                   << QByteArray("--width and --height are pixels from 1 to 8192");
        QTest::newRow("count alone")
            << QStringList{"--count", "3"} << QByteArray("--count does not go with a plain start");
        QTest::newRow("count of the weather")
            << QStringList{"--print-weather", "--count", "1"}
            << QByteArray("--count does not go with --print-weather");
        QTest::newRow("layout of the stats")
            << QStringList{"--print-stats", "--layout", "vertical"}
            << QByteArray("--layout does not go with --print-stats");
        QTest::newRow("no lines") << QStringList{"--print-now-playing", "--count", "0"}
                                  << QByteArray("--count takes a whole number of lines, 1 or more");
        QTest::newRow("missing value") << QStringList{"--print-stats", "--count"}
                                       << QByteArray("Missing value after '--count'");
        QTest::newRow("probe with more")
            << QStringList{"--startup-capacity", "--bogus"} << QByteArray("Unknown option 'bogus'");
    }

    void refusedArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, reason);
        const Outcome outcome = run(arguments);
        QCOMPARE(outcome.status, 2);
        QVERIFY(outcome.output.isEmpty());
        const QList<QByteArray> lines = outcome.errors.split('\n');
        // value() yields an empty array when the line is absent, so missing output fails the
        // comparison instead of reading out of range.
        QCOMPARE(lines.value(0), "vantorel: " + reason);
        QVERIFY2(lines.value(1).startsWith("Usage: vantorel "), outcome.errors);
    }

    void answers_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("firstLine");
        QTest::newRow("help") << QStringList{"--help"} << QByteArray("Usage: vantorel ");
        QTest::newRow("short help") << QStringList{"-h"} << QByteArray("Usage: vantorel ");
        QTest::newRow("version") << QStringList{"--version"}
                                 << QByteArray("vantorel " VANTOREL_VERSION);
        QTest::newRow("short version")
            << QStringList{"-v"} << QByteArray("vantorel " VANTOREL_VERSION);
    }

    void answers() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, firstLine);
        const Outcome outcome = run(arguments);
        QCOMPARE(outcome.status, 0);
        // Only the start is compared, since the usage line goes on after the program's name.
        QVERIFY2(outcome.output.split('\n').value(0).startsWith(firstLine), outcome.output);
        QVERIFY2(outcome.errors.isEmpty(), outcome.errors);
    }

    // One line each for every mode and option a user may give.
    void helpListsEveryModeAndOption() {
        const QList<QByteArray> lines = run({"--help"}).output.split('\n');
        for (const char* form :
             {"-h, --help", "-v, --version", "--settings", "--toggle", "--show", "--hide", "--quit",
              "--print-stats", "--print-now-playing", "--print-weather", "--render-panel FILE.png",
              "--render-settings FILE.png", "--count N", "--layout vertical|horizontal",
              "--width W", "--height H", "--appearance light|dark"}) {
            const auto listed =
                std::count_if(lines.begin(), lines.end(), [&](const QByteArray& line) {
                    // The two leading spaces and the trailing one make the match exact: a line for
                    // "--settings-extra" would not count as "--settings".
                    return line.startsWith(QByteArray("  ") + form + ' ');
                });
            // Exactly one, so a form that is missing and a form listed twice both fail, with the
            // form as the message.
            QVERIFY2(listed == 1, form);
        }
    }

    // The storage reader's probe answers with a number of bytes, as before.
    void startupCapacityAnswers() {
        const Outcome outcome = run({"--startup-capacity"});
        QCOMPARE(outcome.status, 0);
        bool number = false;
        // The conversion on the left runs first and sets number; text that is no number gives 0,
        // and so fails as a plain "0" does.
        QVERIFY(outcome.output.trimmed().toULongLong(&number) > 0 && number);
    }

    // Before anything is painted, with the reason.
    void unwritableFileSaysWhy_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("panel") << QStringList{"--render-panel"};
        // The render option comes last because the test appends the file name, which has to follow
        // it directly.
        QTest::newRow("settings") << QStringList{"--appearance", "dark", "--render-settings"};
    }

    void unwritableFileSaysWhy() {
        QFETCH(QStringList, arguments);
        // Nothing here creates the "missing" directory, so opening a file inside it fails.
        const QString file = m_home.filePath("missing/panel.png");
        const Outcome outcome = run(arguments << file);
        QCOMPARE(outcome.status, 2);
        QCOMPARE(outcome.errors.split('\n').value(0), QByteArray("vantorel: could not write ") +
                                                          file.toLocal8Bit() +
                                                          ": No such file or directory");
    }

private:
    QTemporaryDir m_home;
};

// The guiless main sets up a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
