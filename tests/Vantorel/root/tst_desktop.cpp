// The program on a real X server: Xvfb with openbox, a private session bus, keys and pointer
// moves from xdotool. The panel is observed on the server itself.

#include "XServerTesting.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QScopeGuard>
#include <QtTest>

#include <memory>
#include <optional>
#include <thread>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

using namespace XServerTesting;

// The desktop's screen saver as org.freedesktop.ScreenSaver on the session's bus.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    explicit FakeScreenSaver(const QByteArray& busAddress)
        : m_bus(QDBusConnection::connectToBus(QString::fromLatin1(busAddress),
                                              QStringLiteral("screensaver"))) {}
    ~FakeScreenSaver() override {
        QDBusConnection::disconnectFromBus(QStringLiteral("screensaver"));
    }

    bool publish() {
        return m_bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this,
                                    QDBusConnection::ExportAllSlots |
                                        QDBusConnection::ExportAllSignals) &&
               m_bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
    }
    void setActive(bool active) {
        m_active = active;
        emit ActiveChanged(active);
    }

public slots:
    bool GetActive() const { return m_active; }

signals:
    void ActiveChanged(bool active);

private:
    QDBusConnection m_bus;
    bool m_active = true;
};

// The file under /proc/`pid`, empty when it cannot be read.
QByteArray procFile(qint64 pid, const QString& name) {
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The children of `pid`, started from any of its threads.
QList<qint64> childrenOf(qint64 pid) {
    QList<qint64> children;
    const QStringList threads =
        QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& thread : threads) {
        const QByteArray listed = procFile(pid, QStringLiteral("task/%1/children").arg(thread));
        for (const QByteArray& child : listed.split(' ')) {
            if (!child.trimmed().isEmpty())
                children.append(child.trimmed().toLongLong());
        }
    }
    return children;
}

// Watches `pid` without pause for a child running with `argument` and stops it there, so it
// stays a running child until it is killed; its pid, or none within `timeout`.
std::optional<qint64> stopChildWith(qint64 pid, const QByteArray& argument,
                                    std::chrono::milliseconds timeout) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeout.count()) {
        for (const qint64 child : childrenOf(pid)) {
            if (!procFile(child, QStringLiteral("cmdline")).split('\0').contains(argument))
                continue;
            ::kill(pid_t(child), SIGSTOP);
            // Still that child once stopped, not one that ended in between.
            if (childrenOf(pid).contains(child))
                return child;
        }
        std::this_thread::sleep_for(200us);
    }
    return std::nullopt;
}

class DesktopTest : public QObject, protected ProgramFixture {
    Q_OBJECT

    void moveTo(QPoint point) {
        xdotool({"mousemove", QString::number(point.x()), QString::number(point.y())});
    }

    void wmctrl(const QStringList& arguments) {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.start(program("wmctrl"), arguments);
        QVERIFY(tool.waitForFinished(10000));
    }

    // The window the window manager says has the focus.
    xcb_window_t activeWindow() {
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_server->connection(),
            xcb_get_property(m_server->connection(), 0, m_server->root(),
                             m_server->atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
            nullptr));
        if (!reply || xcb_get_property_value_length(reply.get()) < 4)
            return XCB_NONE;
        return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    }

    void writeSettings(const QByteArray& json) {
        QVERIFY(QDir().mkpath(m_home.filePath("config")));
        QFile settings(m_home.filePath("config/studio.hushwell.vantorel.json"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(json);
    }

private slots:
    void initTestCase() {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "wmctrl", "dbus-daemon"})
            QVERIFY2(!program(tool).isEmpty(), tool);
        QVERIFY(m_home.valid());

        m_session = std::make_unique<Session>(QSize(3840, 1080));
        QVERIFY(!m_session->display().isEmpty());
        QVERIFY(m_session->startBus());
        m_server = std::make_unique<Server>(m_session->display());
        QVERIFY(m_server->ok());
        QVERIFY(m_server->setMonitor("LEFT", QRect(0, 0, 1920, 1080), true));
        QVERIFY(m_server->setMonitor("RIGHT", QRect(1920, 0, 1920, 1080), false));
        QVERIFY(m_session->startWindowManager());
    }

    void init() { moveTo(QPoint(600, 500)); }

    void cleanup() {
        endRun();
        // Back to two halves, for cases that rearranged the displays.
        QVERIFY(m_server->setMonitor("LEFT", QRect(0, 0, 1920, 1080), true));
        QVERIFY(m_server->setMonitor("RIGHT", QRect(1920, 0, 1920, 1080), false));
    }

    void cleanupTestCase() {
        m_server.reset();
        m_session.reset();
    }

    void shortcutOpensAndClosesThePanel_data() {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QRect>("frame");
        // Two displays 1920 x 1080 side by side, no panels: the column starts 8 in from the
        // display's top-left and leaves 8 at the bottom.
        QTest::newRow("left display") << QPoint(600, 500) << QRect(8, 8, 280, 1064);
        QTest::newRow("right display") << QPoint(3500, 900) << QRect(1928, 8, 280, 1064);
    }
    void shortcutOpensAndClosesThePanel() {
        QFETCH(QPoint, pointer);
        QFETCH(QRect, frame);
        startVantorel();
        moveTo(pointer);
        QVERIFY(!m_server->panel());
        xdotool({"key", "ctrl+alt+s"});
        const std::optional<Shown> shown = openPanel();
        QVERIFY2(shown, log());
        QCOMPARE(shown->frame, frame);
        QVERIFY(shown->overrideRedirect);
        QVERIFY(logged("first frame"));

        xdotool({"key", "ctrl+alt+s"});
        QVERIFY2(closed(), log());
    }

    // Displays rearranged while the program runs: the panel opens on the new frames.
    void rearrangedDisplaysAreFollowed() {
        startVantorel();
        QVERIFY(m_server->setMonitor("LEFT", QRect(0, 0, 1280, 1080), true));
        QVERIFY(m_server->setMonitor("RIGHT", QRect(1280, 0, 2560, 1080), false));
        moveTo(QPoint(1500, 500));
        // Pressed until the program has heard of the change; a press that opened the panel on
        // the old frames closes it again.
        std::optional<Shown> shown;
        QVERIFY2(eventually(
                     [&] {
                         xdotool({"key", "ctrl+alt+s"});
                         shown = openPanel();
                         if (shown && shown->frame == QRect(1288, 8, 280, 1064))
                             return true;
                         if (shown) {
                             xdotool({"key", "ctrl+alt+s"});
                             closed();
                         }
                         return false;
                     },
                     15s),
                 log());
    }

    // The session ending while the panel is open and sampling.
    void terminationWhileOpenEndsCleanly() {
        startVantorel();
        xdotool({"key", "ctrl+alt+s"});
        QVERIFY2(openPanel(), log());
        QVERIFY(logged("first frame"));
        QVERIFY(m_vantorel->terminate());
        QCOMPARE(m_vantorel->process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_vantorel->process().exitCode(), 0);
    }

    // SIGTERM while the storage probe (the program itself with --startup-capacity) runs: the
    // probe ends with the program. It is held stopped once seen, so it is still running when the
    // signal comes; this test is the subreaper that would inherit it if it were left behind.
    void terminationDuringTheStorageProbeLeavesNoChild() {
        QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        const auto noSubreaper = qScopeGuard([] { ::prctl(PR_SET_CHILD_SUBREAPER, 0); });
        writeSettings(R"({"hiddenModules": ["nowPlaying", "weather", "system", "network"]})");
        startVantorel();
        const qint64 pid = m_vantorel->process().processId();
        std::optional<qint64> probe;
        // Each summon probes once; one the watch missed is closed and tried again.
        for (int summon = 0; summon < 10 && !probe; ++summon) {
            xdotool({"key", "ctrl+alt+s"});
            probe = stopChildWith(pid, "--startup-capacity", 5s);
            QVERIFY2(openPanel(), log());
            if (!probe) {
                xdotool({"key", "ctrl+alt+s"});
                QVERIFY2(closed(), log());
            }
        }
        QVERIFY2(probe, log());

        QVERIFY2(m_vantorel->terminate(), log());
        QCOMPARE(m_vantorel->process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_vantorel->process().exitCode(), 0);
        const QByteArray left = procFile(*probe, QStringLiteral("stat"));
        if (!left.isEmpty()) {
            ::kill(pid_t(*probe), SIGKILL);
            ::waitpid(pid_t(*probe), nullptr, 0);
        }
        QVERIFY2(left.isEmpty(), left.constData());
    }

    // The X server going away under the program, on a server of this test's own: the program
    // ends by itself with one line saying why, not with a crash or a core dump.
    void serverGoneEndsTheProgram() {
        Session session(QSize(1280, 800));
        QVERIFY(!session.display().isEmpty());
        QVERIFY(session.startBus());
        Run run(m_home.program(), m_home.environment(session));
        QVERIFY2(run.launched(), run.log().constData());
        const qsizetype before = run.log().size();
        session.killServer();
        QVERIFY2(eventually([&] { return run.process().state() == QProcess::NotRunning; }),
                 run.log().constData());
        QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
        QVERIFY(run.process().exitCode() != 0);
        const QList<QByteArray> lines = run.log().mid(before).trimmed().split('\n');
        QVERIFY2(lines.size() == 1, run.log().mid(before).constData());
        QVERIFY2(lines.first().contains("X11 connection"), lines.first().constData());
    }

    // The session bus going away under the program: it keeps running, the shortcut still
    // opens the panel, and SIGTERM still ends it cleanly. Qt does not reconnect to a bus that
    // comes back, so a second launch cannot reach this copy until it is restarted.
    void busGoneKeepsTheProgramRunning() {
        Session session(QSize(1280, 800));
        QVERIFY(!session.display().isEmpty());
        QVERIFY(session.startBus());
        Server server(session.display());
        QVERIFY(server.ok());
        const QProcessEnvironment environment = m_home.environment(session);
        Run run(m_home.program(), environment);
        QVERIFY2(run.launched(), run.log().constData());
        session.killBus();
        QVERIFY(XServerTesting::xdotool(environment, {"key", "ctrl+alt+s"}));
        QVERIFY2(eventually([&] { return server.panel().has_value(); }), run.log().constData());
        QVERIFY(XServerTesting::xdotool(environment, {"key", "ctrl+alt+s"}));
        QVERIFY2(eventually([&] { return !server.panel(); }), run.log().constData());
        QVERIFY2(run.terminate(), run.log().constData());
        QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process().exitCode(), 0);
    }

    void cornerPauseOpensAndLeavingCloses() {
        startVantorel();
        moveTo(QPoint(600, 500));
        // Warps make no input events; relative motion does.
        xdotool({"mousemove_relative", "--", "-598", "-496"});
        const std::optional<Shown> shown = openPanel();
        QVERIFY2(shown, log());
        QVERIFY(m_vantorel->log().contains("(corner)"));

        xdotool({"mousemove_relative", "--", "900", "400"});
        QElapsedTimer away;
        away.start();
        QVERIFY2(closed(), log());
        QVERIFY(away.elapsed() >= 250);
    }

    void secondLaunchOpensThePanel() {
        startVantorel();
        QProcess second;
        second.setProcessEnvironment(environment());
        second.start(m_home.program(), {});
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(openPanel(), log());
        QVERIFY(m_vantorel->process().state() == QProcess::Running);
    }

    // Another launch with `arguments`: its status and the first line it wrote, once it ended.
    std::pair<int, QByteArray> launch(const QStringList& arguments) {
        QProcess verb;
        verb.setProcessEnvironment(environment());
        verb.start(m_home.program(), arguments);
        if (!verb.waitForFinished(5000))
            return {-1, {}};
        return {verb.exitCode(), verb.readAllStandardError().split('\n').value(0)};
    }

    // Each answered at once, in the running instance.
    void verbsReachTheRunningInstance() {
        startVantorel();
        const auto expectOpen = [&](const QStringList& arguments) {
            QCOMPARE(launch(arguments), std::pair(0, QByteArray()));
            QVERIFY2(openPanel(), log());
        };
        const auto expectClosed = [&](const QStringList& arguments) {
            QCOMPARE(launch(arguments), std::pair(0, QByteArray()));
            QVERIFY2(eventually([&] {
                         const QByteArray& text = m_vantorel->log();
                         return text.count("Panel: closed") == text.count("Panel: opened");
                     }) &&
                         closed(),
                     log());
        };
        expectOpen({"--show"});
        expectClosed({"--hide"});
        expectOpen({"--toggle"});
        expectClosed({"--toggle"});
        // Each toggle toggles once, however often its relay is repeated.
        expectOpen({"--toggle"});
        QVERIFY2(m_vantorel->log().count("Panel: opened") == 2 + 1, log());
        expectClosed({"--hide"});
        QCOMPARE(launch({"--quit"}), std::pair(0, QByteArray()));
        QVERIFY2(m_vantorel->exitedCleanly(), log());
    }

    void verbsWithoutAnInstance_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("hide") << QStringList{"--hide"};
        QTest::newRow("quit") << QStringList{"--quit"};
    }

    void verbsWithoutAnInstance() {
        QFETCH(QStringList, arguments);
        QCOMPARE(launch(arguments),
                 std::pair(1, QByteArray("vantorel: no running copy in this session")));
    }

    // As a plain launch does when none runs.
    void verbsStartAnInstance_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("toggle") << QStringList{"--toggle"};
        QTest::newRow("show") << QStringList{"--show"};
    }

    void verbsStartAnInstance() {
        QFETCH(QStringList, arguments);
        m_vantorel = std::make_unique<Run>(m_home.program(), environment(), arguments);
        QVERIFY2(m_vantorel->launched(), log());
        QCOMPARE(launch({"--quit"}), std::pair(0, QByteArray()));
        QVERIFY2(m_vantorel->exitedCleanly(), log());
    }

    // Escape over the panel closes it and still reaches the program that has the focus.
    void escapeOverThePanelReachesTheFocusedWindow() {
        const xcb_window_t editor = m_server->createWindow("Editor", true);
        QVERIFY(eventually([&] { return m_server->topLevel(editor) != editor; }));
        QProcess wmctrl;
        wmctrl.setProcessEnvironment(environment());
        wmctrl.start(program("wmctrl"), {"-i", "-a", QString::number(editor)});
        QVERIFY(wmctrl.waitForFinished(10000));
        startVantorel();
        xdotool({"key", "ctrl+alt+s"});
        QVERIFY2(openPanel(), log());
        // From (600, 500) onto the column, as motion the program sees.
        xdotool({"mousemove_relative", "--", "-400", "0"});

        // Pressed until the program has armed Escape for the pointer over the panel; every press,
        // the one that closes the panel too, reaches the editor.
        int presses = 0;
        QVERIFY2(eventually(
                     [&] {
                         xdotool({"key", "Escape"});
                         ++presses;
                         return eventually([&] { return !m_server->panel(); }, 1s);
                     },
                     10s),
                 log());
        const xcb_keycode_t escape = 9;
        QVERIFY(eventually([&] { return m_server->typedKeys().count(escape) == presses; }));
        xcb_destroy_window(m_server->connection(), editor);
        xcb_flush(m_server->connection());
    }

    void shortcutHeldByAnotherProgram() {
        // Control + Alt (Mod1) + S, with and without Num Lock (Mod2).
        const xcb_keycode_t s = 39;
        const uint16_t controlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
        QVERIFY(m_server->grabKey(s, controlAlt));
        QVERIFY(m_server->grabKey(s, controlAlt | XCB_MOD_MASK_2));
        startVantorel();
        QVERIFY2(logged("shortcut error: Shortcut unavailable. Choose another shortcut."), log());
        xcb_ungrab_key(m_server->connection(), s, m_server->root(), controlAlt);
        xcb_ungrab_key(m_server->connection(), s, m_server->root(), controlAlt | XCB_MOD_MASK_2);
        xcb_flush(m_server->connection());
    }

    // A simple locker holds the grabs; the pointer still reaches the corner.
    void lockerKeepsThePanelShut() {
        startVantorel();
        const std::optional<xcb_window_t> locker = m_server->lockScreen();
        QVERIFY(locker);
        moveTo(QPoint(600, 500));
        xdotool({"mousemove_relative", "--", "-598", "-496"});
        QVERIFY2(logged("not shown: the session is locked"), log());
        QVERIFY(!m_server->panel());

        // Out of the corner and back, as motion the program sees.
        m_server->unlockScreen(*locker);
        xdotool({"mousemove_relative", "--", "598", "496"});
        xdotool({"mousemove_relative", "--", "-598", "-496"});
        QVERIFY2(openPanel(), log());
    }

    void activeScreenSaverKeepsThePanelShut() {
        FakeScreenSaver saver(m_session->busAddress());
        QVERIFY(saver.publish());
        startVantorel();
        xdotool({"key", "ctrl+alt+s"});
        QVERIFY2(logged("not shown: the session is locked"), log());
        QVERIFY(!m_server->panel());

        // Pressed again until the unlock has reached the program; a press while locked opens
        // nothing, so no press closes what an earlier one opened.
        saver.setActive(false);
        QVERIFY(eventually(
            [&] {
                xdotool({"key", "ctrl+alt+s"});
                return eventually([&] { return m_server->panel().has_value(); }, 1s);
            },
            10s));
        QVERIFY2(openPanel(), log());
        // Locking while it is open closes it at once.
        saver.setActive(true);
        QVERIFY2(eventually([&] { return !m_server->panel(); }, 500ms), log());
    }

    // Always on Top off: the panel is one of the user's windows, and gives way to a click outside
    // it only in a full-screen space.
    void outsideClick_data() {
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<bool>("hides");
        QTest::newRow("full-screen space") << true << true;
        QTest::newRow("ordinary space") << false << false;
    }
    void outsideClick() {
        QFETCH(bool, fullScreen);
        QFETCH(bool, hides);
        const xcb_window_t window = m_server->createWindow("Movie");
        const auto destroy = qScopeGuard([&] {
            xcb_destroy_window(m_server->connection(), window);
            xcb_flush(m_server->connection());
        });
        QVERIFY(eventually([&] { return m_server->topLevel(window) != window; }));
        if (fullScreen) {
            wmctrl({"-i", "-r", QString::number(window), "-b", "add,fullscreen"});
            QVERIFY(eventually([&] { return m_server->frame(window) == QRect(0, 0, 1920, 1080); }));
        }
        writeSettings(R"({"alwaysOnTop": false})");
        startVantorel();
        xdotool({"key", "ctrl+alt+s"});
        const std::optional<Shown> shown = openPanel();
        QVERIFY2(shown, log());
        QVERIFY(!shown->overrideRedirect);
        // Clicks inside the panel never count; a warp moves the pointer without a motion event,
        // so no leave timer starts.
        xdotool({"mousemove", "100", "500", "click", "1"});
        xdotool({"mousemove", "1000", "500", "click", "1"});
        if (hides) {
            QVERIFY2(closed(), log());
        } else {
            QTest::qWait(1000);
            QVERIFY2(m_server->panel(), log());
        }
    }

    // Always on Top off: a click into the panel takes the focus, and closing the panel gives it
    // back to the window that had it.
    void focusGoesBackAfterAClickIntoThePanel() {
        const xcb_window_t editor = m_server->createWindow("Editor");
        const auto destroy = qScopeGuard([&] {
            xcb_destroy_window(m_server->connection(), editor);
            xcb_flush(m_server->connection());
        });
        // The window of another process, as the window manager tells.
        const quint32 pid = 4242;
        xcb_change_property(m_server->connection(), XCB_PROP_MODE_REPLACE, editor,
                            m_server->atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
        xcb_flush(m_server->connection());
        QVERIFY(eventually([&] { return m_server->topLevel(editor) != editor; }));
        wmctrl({"-i", "-a", QString::number(editor)});
        QVERIFY(eventually([&] { return activeWindow() == editor; }));
        writeSettings(R"({"alwaysOnTop": false})");
        startVantorel();
        xdotool({"key", "ctrl+alt+s"});
        const std::optional<Shown> shown = openPanel();
        QVERIFY2(shown, log());
        // Shown without taking the focus.
        QCOMPARE(activeWindow(), editor);

        xdotool({"mousemove", "100", "500", "click", "1"});
        QVERIFY2(eventually([&] { return activeWindow() == shown->window; }), log());
        xdotool({"key", "ctrl+alt+s"});
        QVERIFY2(closed(), log());
        QVERIFY2(eventually([&] { return activeWindow() == editor; }), log());
    }

    void alwaysOnTopStaysAboveAFullScreenWindow() {
        const xcb_window_t window = m_server->createWindow("Full Screen");
        const QString id = QString::number(window);
        QVERIFY(eventually([&] { return m_server->topLevel(window) != window; }));
        QProcess wmctrl;
        wmctrl.setProcessEnvironment(environment());
        wmctrl.start(program("wmctrl"), {"-i", "-r", id, "-b", "add,fullscreen"});
        QVERIFY(wmctrl.waitForFinished(10000));
        QVERIFY(eventually([&] { return m_server->frame(window) == QRect(0, 0, 1920, 1080); }));

        startVantorel();
        xdotool({"key", "ctrl+alt+s"});
        const std::optional<Shown> shown = openPanel();
        QVERIFY2(shown, log());
        // Give the window manager time to restack, then look again.
        QTest::qWait(500);
        QVERIFY(m_server->panel());
        QVERIFY(m_server->stackingIndex(shown->window) > m_server->stackingIndex(window));
        xcb_destroy_window(m_server->connection(), window);
        xcb_flush(m_server->connection());
    }
};

QTEST_GUILESS_MAIN(DesktopTest)
#include "tst_desktop.moc"
