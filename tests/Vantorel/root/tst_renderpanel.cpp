#include "RenderPanel.h"

#include <QCoreApplication>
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
    void refusesBadArguments_data();
    void refusesBadArguments();

private:
    int render(const QStringList& arguments, QString* errors = nullptr);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void RenderPanelTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

int RenderPanelTest::render(const QStringList& arguments, QString* errors) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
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
    QCOMPARE(qAlpha(image.pixel(size.width() / 2, size.height() / 2)), 255);
    // The stored settings are only read.
    QVERIFY(!QFile::exists(m_dir->filePath("config/studio.hushwell.vantorel.json")));
}

void RenderPanelTest::refusesBadArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no file") << QStringList{};
    QTest::newRow("layout") << QStringList{"x.png", "--layout", "diagonal"};
    QTest::newRow("appearance") << QStringList{"x.png", "--appearance", "sepia"};
    QTest::newRow("width") << QStringList{"x.png", "--width", "wide"};
}

void RenderPanelTest::refusesBadArguments() {
    QFETCH(QStringList, arguments);
    QCOMPARE(render(arguments), 2);
}

int main(int argc, char* argv[]) {
    if (argc > 1 && qstrcmp(argv[1], "--render-panel") == 0) {
        QStringList arguments;
        for (int index = 1; index < argc; ++index)
            arguments.append(QString::fromLocal8Bit(argv[index]));
        return renderPanel(arguments);
    }
    QCoreApplication application(argc, argv);
    RenderPanelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_renderpanel.moc"
