/*
 * Checks the panel renderer by its exit code, the PNG it writes and the settings file it reads.
 * The executable has two roles: started plainly it runs the tests, and started with --render-panel
 * it hands over to renderPanel(). Tests reach the second role through render(), which launches
 * this same executable with private config and data directories. Settings a test wants must
 * therefore be written under m_dir and closed before render() is called.
 */
#include "RenderPanel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs this test executable as the renderer, the way `vantorel --render-panel` runs: a fresh
// process with no application object yet and, here, no display at all.
class RenderPanelTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void rendersLiveData_data();
    void rendersLiveData();
    void rendersTheAppList();
    void rendersWithoutSystemAndNetwork_data();
    void rendersWithoutSystemAndNetwork();
    void refusesBadArguments_data();
    void refusesBadArguments();

private:
    int render(const QStringList& arguments, QString* errors = nullptr);

    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before every data row too, so no settings or image from one row reach the next.
void RenderPanelTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Returns the renderer's exit code, or -1 if it fails to start, crashes or takes over 60 seconds,
// so neither 0 nor 2 can come from such a run. `errors` is filled once the process has finished
// and is left untouched on a timeout.
int RenderPanelTest::render(const QStringList& arguments, QString* errors) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    // Qt's xcb platform cannot start without a display, so a render that simply took this
    // inherited value would abort. Exit code 0 shows that the renderer does not depend on it.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("XDG_CONFIG_HOME", m_dir->filePath("config"));
    // Never the user's weather cache, so the weather stays on this machine.
    environment.insert("XDG_DATA_HOME", m_dir->filePath("data"));
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationFilePath(),
                  QStringList{"--render-panel"} + arguments);
    if (!process.waitForFinished(60000))
        return -1;
    if (errors)
        *errors = QString::fromUtf8(process.readAllStandardError());
    // The exit code has a meaning just after a normal exit; a crash is mapped to -1.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void RenderPanelTest::rendersLiveData_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QSize>("size");
    QTest::newRow("vertical dark") << QStringList{"--layout", "vertical", "--width",      "300",
                                                  "--height", "640",      "--appearance", "dark"}
                                   << QSize(300, 640);
    QTest::newRow("horizontal light")
        << QStringList{"--layout", "horizontal", "--width",      "1200",
                       "--height", "300",        "--appearance", "light"}
        << QSize(1200, 300);
}

void RenderPanelTest::rendersLiveData() {
    QFETCH(QStringList, options);
    QFETCH(QSize, size);
    const QString file = m_dir->filePath("panel.png");
    QString errors;
    QCOMPARE(render(QStringList{file} + options, &errors), 0);
    QImage image(file);
    QVERIFY2(!image.isNull(), qPrintable(errors));
    QCOMPARE(image.size(), size);
    // Without a compositor the surface is an opaque rounded pane: the very corner stays clear,
    // the middle is covered.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    // For the 300 by 640 row this is pixel (150, 320), for 1200 by 300 it is (600, 150).
    QCOMPARE(qAlpha(image.pixel(size.width() / 2, size.height() / 2)), 255);
    // The stored settings are only read.
    QVERIFY(!QFile::exists(m_dir->filePath("config/studio.hushwell.vantorel.json")));
}

// With the list of applications on, the render waits for its first sample.
void RenderPanelTest::rendersTheAppList() {
    const QByteArray settings = R"({"showAppMemory": true})";
    QVERIFY(QDir().mkpath(m_dir->filePath("config")));
    QFile stored(m_dir->filePath("config/studio.hushwell.vantorel.json"));
    QVERIFY(stored.open(QIODevice::WriteOnly));
    stored.write(settings);
    // Flushes the settings for the child process and lets the same object be reopened for reading
    // below.
    stored.close();
    const QString file = m_dir->filePath("panel.png");
    QString errors;
    QCOMPARE(render({file, "--width", "300", "--height", "900"}, &errors), 0);
    QVERIFY2(!QImage(file).isNull(), qPrintable(errors));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    // Compared byte for byte, so even rewriting the same values in another format would fail.
    QCOMPARE(stored.readAll(), settings);
}

// The rows take away sampled modules step by step; in the last, System and Network are hidden and
// Storage is collapsed. A renderer still waiting for one of their samples would run into the
// timeout and give -1 instead of 0.
void RenderPanelTest::rendersWithoutSystemAndNetwork_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::newRow("only Storage shown")
        << QByteArray(R"({"hiddenModules": ["nowPlaying", "weather", "system", "network"]})");
    QTest::newRow("System and Network collapsed")
        << QByteArray(R"({"collapsedModules": ["system", "network"]})");
    QTest::newRow("nothing sampled") << QByteArray(
        R"({"hiddenModules": ["system", "network"], "collapsedModules": ["storage"]})");
}

// The renderer waits for what the shown modules need, whichever they are.
void RenderPanelTest::rendersWithoutSystemAndNetwork() {
    QFETCH(QByteArray, settings);
    QVERIFY(QDir().mkpath(m_dir->filePath("config")));
    QFile stored(m_dir->filePath("config/studio.hushwell.vantorel.json"));
    QVERIFY(stored.open(QIODevice::WriteOnly));
    QVERIFY(stored.write(settings) == settings.size());
    stored.close();
    const QString file = m_dir->filePath("panel.png");
    QString errors;
    QCOMPARE(render({file, "--width", "300", "--height", "640"}, &errors), 0);
    QVERIFY2(!QImage(file).isNull(), qPrintable(errors));
}

// The first row passes nothing after --render-panel. The others name a file and spoil one option
// each, so the refusal can be traced to that option.
void RenderPanelTest::refusesBadArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no file") << QStringList{};
    QTest::newRow("layout") << QStringList{"x.png", "--layout", "diagonal"};
    QTest::newRow("appearance") << QStringList{"x.png", "--appearance", "sepia"};
    QTest::newRow("width") << QStringList{"x.png", "--width", "wide"};
}

void RenderPanelTest::refusesBadArguments() {
    QFETCH(QStringList, arguments);
    // Exit code 2 is a deliberate refusal, distinct from the -1 of a crash or timeout.
    QCOMPARE(render(arguments), 2);
}

int main(int argc, char* argv[]) {
    // Tested before any application object is made, because renderPanel() has to start in a
    // process without one.
    if (argc > 1 && qstrcmp(argv[1], "--render-panel") == 0) {
        QStringList arguments;
        // Starts at 1, so the flag itself stays in the list: `--render-panel x.png --width wide`
        // arrives as four entries. The conversion is done by hand since
        // QCoreApplication::arguments() needs an application object.
        for (int index = 1; index < argc; ++index)
            arguments.append(QString::fromLocal8Bit(argv[index]));
        return renderPanel(arguments);
    }
    // render() needs this object, as applicationFilePath() depends on it.
    QCoreApplication application(argc, argv);
    RenderPanelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_renderpanel.moc"
