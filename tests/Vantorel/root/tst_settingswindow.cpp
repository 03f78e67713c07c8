// The settings window of the real program on a real X server: Xvfb with openbox and a private
// session bus, keys and clicks from xdotool. What the window stores is read from the settings
// file; the window and the panel are observed on the server.

#include "XServerTesting.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>
#include <optional>

using namespace XServerTesting;

class SettingsWindowTest : public QObject, protected ProgramFixture {
    Q_OBJECT

    bool settingsShown() {
        return eventually([this] { return m_server->settings().has_value(); });
    }
    bool settingsGone() {
        return eventually([this] { return !m_server->settings(); });
    }

    QJsonObject stored() const {
        QFile file(m_home.filePath("config/studio.hushwell.vantorel.json"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    bool storedEventually(const QString& key, const QJsonValue& value) {
        return eventually([&] { return stored().value(key) == value; });
    }

    // The program started with the settings window open.
    void startWithSettings() {
        m_vantorel =
            std::make_unique<Run>(m_home.program(), environment(), QStringList{"--settings"});
        QVERIFY2(m_vantorel->launched(), log());
        QVERIFY2(settingsShown(), log());
        QVERIFY2(logged("settings shown"), log());
    }

    // No panel opens within a second.
    bool staysClosed() {
        return !eventually([this] { return m_server->panel().has_value(); }, 1s);
    }

private slots:
    void initTestCase() {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "dbus-daemon"})
            QVERIFY2(!program(tool).isEmpty(), tool);
        QVERIFY(m_home.valid());
        m_session = std::make_unique<Session>(QSize(1920, 1080));
        QVERIFY(!m_session->display().isEmpty());
        QVERIFY(m_session->startBus());
        m_server = std::make_unique<Server>(m_session->display());
        QVERIFY(m_server->ok());
        QVERIFY(m_session->startWindowManager());
    }

    void init() { xdotool({"mousemove", "600", "500"}); }

    void cleanup() { endRun(); }

    void cleanupTestCase() {
        m_server.reset();
        m_session.reset();
    }

    // The docs' pictures: the whole form in the appearance asked for.
    void rendersTheWindow_data() {
        QTest::addColumn<QString>("appearance");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << "light" << false;
        QTest::newRow("dark") << "dark" << true;
    }
    void rendersTheWindow() {
        QFETCH(QString, appearance);
        QFETCH(bool, dark);
        const QString file = m_home.filePath("settings-" + appearance + ".png");
        QProcess render;
        render.setProcessEnvironment(environment());
        render.start(m_home.program(), {"--render-settings", file, "--appearance", appearance});
        QVERIFY(render.waitForFinished(30000));
        QCOMPARE(render.exitCode(), 0);
        const QImage image(file);
        QCOMPARE(image.width(), 440);
        // Taller than the window: every section is drawn.
        QVERIFY(image.height() > 1000);
        QCOMPARE(QColor(image.pixel(2, 2)).lightness() < 128, dark);
        QVERIFY(!stored().contains("panelGlass"));
    }

    void gearButtonOpensItAndThePanelStays() {
        startVantorel();
        xdotool({"key", "ctrl+alt+s"});
        const std::optional<Shown> panel = openPanel();
        QVERIFY2(panel, log());
        // The gear: the last of the header's 28-wide buttons, 12 in from the right edge.
        const QPoint gear(panel->frame.right() - 12 - 14 + 1, panel->frame.top() + 26);
        xdotool({"mousemove", QString::number(gear.x()), QString::number(gear.y()), "click", "1"});
        QVERIFY2(settingsShown(), log());
        const std::optional<Shown> window = m_server->settings();
        QCOMPARE(window->frame.width(), 440);
        // Centred on the display.
        QVERIFY(qAbs(window->frame.center().x() - 960) <= 2);
        // With Settings open the panel no longer floats above everything, and stays.
        QVERIFY2(eventually([this] {
                     const std::optional<Shown> shown = m_server->panel();
                     return shown && !shown->overrideRedirect;
                 }),
                 log());
        xdotool({"mousemove_relative", "--", "900", "300"});
        QVERIFY2(!eventually([this] { return !m_server->panel(); }, 1s), log());
    }

    void secondLaunchOpensItAndCtrlWCloses() {
        startVantorel();
        QVERIFY(!m_server->settings());
        QProcess second;
        second.setProcessEnvironment(environment());
        second.start(m_home.program(), {"--settings"});
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(settingsShown(), log());
        QVERIFY(!m_server->panel());

        xdotool({"key", "ctrl+w"});
        QVERIFY2(settingsGone(), log());
        QVERIFY2(logged("settings closed"), log());
        QVERIFY(m_vantorel->process().state() == QProcess::Running);

        // Opened again: a fresh window.
        second.start(m_home.program(), {"--settings"});
        QVERIFY(second.waitForFinished(15000));
        QVERIFY2(settingsShown(), log());
    }

    // Keyboard only: Tab from the shortcut button to the layout picker and on to Always on Top.
    void switchStoresAtOnceAndThePanelFollows() {
        startWithSettings();
        xdotool({"key", "Tab", "Tab", "space"});
        QVERIFY2(storedEventually("alwaysOnTop", false), log());
        xdotool({"key", "ctrl+w"});
        QVERIFY2(settingsGone(), log());
        xdotool({"key", "ctrl+alt+s"});
        const std::optional<Shown> panel = openPanel();
        QVERIFY2(panel, log());
        QVERIFY(!panel->overrideRedirect);
    }

    void recordingANewShortcut() {
        startWithSettings();
        xdotool({"key", "space"});
        xdotool({"key", "ctrl+alt+d"});
        QVERIFY2(logged("shortcut now Ctrl+Alt+D"), log());
        QCOMPARE(stored().value("hotKeyCode"), QJsonValue(2));
        QCOMPARE(stored().value("hotKeyModifiers"), QJsonValue(0x1800));
        xdotool({"key", "ctrl+w"});
        QVERIFY2(settingsGone(), log());

        xdotool({"key", "ctrl+alt+s"});
        QVERIFY2(staysClosed(), log());
        xdotool({"key", "ctrl+alt+d"});
        QVERIFY2(openPanel(), log());
    }

    void escapeEndsRecordingAndTheOldShortcutWorks() {
        startWithSettings();
        xdotool({"key", "space", "Escape"});
        xdotool({"key", "ctrl+w"});
        QVERIFY2(settingsGone(), log());
        QVERIFY(!stored().contains("hotKeyCode"));
        xdotool({"key", "ctrl+alt+s"});
        QVERIFY2(openPanel(), log());
    }

    // Another client holds Ctrl+Alt+D with Num Lock on: the press without Num Lock still reaches
    // the window, and the grab of every lock variant is refused.
    void combinationHeldElsewhereIsRefused() {
        const xcb_keycode_t d = 40;
        const uint16_t held = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_2;
        QVERIFY(m_server->grabKey(d, held));
        startWithSettings();
        xdotool({"key", "space", "ctrl+alt+d"});
        QVERIFY2(logged("shortcut error: Another app may use this shortcut. Choose another."),
                 log());
        xdotool({"key", "Escape", "ctrl+w"});
        QVERIFY2(settingsGone(), log());
        QVERIFY(!stored().contains("hotKeyCode"));
        xdotool({"key", "ctrl+alt+s"});
        QVERIFY2(openPanel(), log());
        xcb_ungrab_key(m_server->connection(), d, m_server->root(), held);
        xcb_flush(m_server->connection());
    }
};

QTEST_GUILESS_MAIN(SettingsWindowTest)
#include "tst_settingswindow.moc"
