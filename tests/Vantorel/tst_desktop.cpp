// The program on a real X server: Xvfb with openbox, a private session bus, keys and pointer
// moves from xdotool. The panel is observed on the server itself.

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;

// libxcb allocates replies and errors with malloc, so they have to go back through free() and not
// delete.
struct Free {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <class T> using Reply = std::unique_ptr<T, Free>;

// Polls `condition` until it holds or `timeout` passes, processing events meanwhile.
template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds timeout = 5s) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        // The time limit is looked at only after the condition has failed, so the condition is
        // tested at least once even with a timeout of zero.
        if (timer.elapsed() > timeout.count())
            return false;
        // Waiting runs the event loop, which is what lets the program's output reach m_log between
        // two checks.
        QTest::qWait(20);
    }
    return true;
}

// The frame is in root window coordinates, so windows on different displays and inside different
// parents can be compared directly.
struct Shown {
    xcb_window_t window = XCB_NONE;
    QRect frame;
    bool overrideRedirect = false;
};

// A client of the test's own on the X server: finds the panel and plays other programs.
class Server {
public:
    explicit Server(const QByteArray& display)
        : m_connection(xcb_connect(display.constData(), nullptr)) {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~Server() { xcb_disconnect(m_connection); }

    bool ok() const { return !xcb_connection_has_error(m_connection); }
    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }

    // The 0 lets the server create an atom that does not exist yet; a failed request gives
    // XCB_ATOM_NONE.
    xcb_atom_t atom(const char* name) {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The property is read with any type and up to 256 four-byte units, 1024 bytes. A window
    // without a name, or one that is gone, gives an empty result.
    QByteArray name(xcb_window_t window) {
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256),
            nullptr));
        if (!reply)
            return {};
        // The value has no terminating zero, so its length is passed along. The bytes are copied
        // before the reply is freed.
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }

    // The server lists children from the bottom of the stack to the top, and stackingIndex()
    // relies on that order. A window that has vanished has no children here.
    QList<xcb_window_t> children(xcb_window_t window) {
        Reply<xcb_query_tree_reply_t> reply(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        if (!reply)
            return {};
        const xcb_window_t* all = xcb_query_tree_children(reply.get());
        return QList<xcb_window_t>(all, all + xcb_query_tree_children_length(reply.get()));
    }

    // The viewable window named "Vantorel", wherever the window manager put it.
    std::optional<Shown> panel() {
        for (xcb_window_t top : children(m_root)) {
            // A window manager may put a window inside a frame of its own, so each child of the
            // root is searched together with everything below it.
            for (xcb_window_t window : QList<xcb_window_t>{top} + descendants(top)) {
                Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
                    m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
                // A window can disappear between the listing and this request, which leaves no
                // reply. Viewable means that the window and all its ancestors are mapped.
                if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
                    continue;
                if (name(window) != "Vantorel")
                    continue;
                return Shown{window, frame(window), bool(attributes->override_redirect)};
            }
        }
        return std::nullopt;
    }

    QRect frame(xcb_window_t window) {
        Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
        // The geometry's position is relative to the parent, so the window's own corner (0, 0) is
        // translated to the root. A window at (1, 20) in a frame at (100, 100) gives (101, 120).
        Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
        if (!geometry || !origin)
            return {};
        return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    }

    // The top-level window (a child of the root) that holds `window`.
    xcb_window_t topLevel(xcb_window_t window) {
        while (true) {
            Reply<xcb_query_tree_reply_t> reply(
                xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
            // Climbs until the parent is the root. The root itself, or a window that is gone, is
            // returned unchanged.
            if (!reply || reply->parent == m_root || reply->parent == XCB_NONE)
                return window;
            window = reply->parent;
        }
    }

    // Stacking position among the root's children, bottom first.
    qsizetype stackingIndex(xcb_window_t window) {
        // A larger index is nearer the top; -1 means that the window is not on the server.
        return children(m_root).indexOf(topLevel(window));
    }

    // An ordinary application window, mapped.
    xcb_window_t createWindow(const QByteArray& title) {
        const xcb_window_t window = xcb_generate_id(m_connection);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t values[] = {screen->white_pixel};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 100, 100, 400, 300, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                          values);
        // Format 8 makes the length a count of bytes. The name is set before mapping, so the
        // window manager finds it when it takes over the window.
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, uint32_t(title.size()), title.constData());
        xcb_map_window(m_connection, window);
        // Nothing here waits for a reply, so without the flush the requests could stay in the
        // client's buffer.
        xcb_flush(m_connection);
        return window;
    }

    // Takes a key combination on the root window as another program would; false when someone
    // else holds it already.
    bool grabKey(xcb_keycode_t keycode, uint16_t modifiers) {
        // The server refuses with an error if another client holds the same key and modifiers. The
        // checked form lets xcb_request_check() wait for the verdict, and a null error means that
        // the grab was granted.
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            m_connection, 1, m_root, modifiers, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        Reply<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
        return !error;
    }

    // Splits the screen into displays as `xrandr --setmonitor` does: the first takes the
    // server's output, the others have none.
    bool setMonitor(const char* name, const QRect& frame, bool first) {
        // Monitor requests came with RandR 1.5, so the client announces that version before using
        // one.
        Reply<xcb_randr_query_version_reply_t> version(xcb_randr_query_version_reply(
            m_connection, xcb_randr_query_version(m_connection, 1, 5), nullptr));
        if (!version)
            return false;
        xcb_randr_output_t output = XCB_NONE;
        if (first) {
            Reply<xcb_randr_get_screen_resources_current_reply_t> resources(
                xcb_randr_get_screen_resources_current_reply(
                    m_connection, xcb_randr_get_screen_resources_current(m_connection, m_root),
                    nullptr));
            if (!resources ||
                xcb_randr_get_screen_resources_current_outputs_length(resources.get()) < 1)
                return false;
            // The id is copied out here because the resources are freed at the end of this block.
            output = xcb_randr_get_screen_resources_current_outputs(resources.get())[0];
        }
        // Matches the request's layout on the wire: the fixed monitor record followed directly by
        // its list of outputs, here with room for one.
        struct {
            xcb_randr_monitor_info_t info;
            xcb_randr_output_t outputs[1];
        } monitor{};
        monitor.info.name = atom(name);
        monitor.info.primary = first;
        // Has to agree with the number of output ids actually sent below, one or none.
        monitor.info.nOutput = first ? 1 : 0;
        monitor.info.x = int16_t(frame.x());
        monitor.info.y = int16_t(frame.y());
        monitor.info.width = uint16_t(frame.width());
        monitor.info.height = uint16_t(frame.height());
        // For the 1920 x 1080 displays used here this comes to about 96 dots per inch: 508 mm is
        // 20 inches, and 1920 / 20 = 96.
        monitor.info.width_in_millimeters = 508;
        monitor.info.height_in_millimeters = 286;
        monitor.outputs[0] = output;
        // Sent by hand: libxcb's own wrapper of this request trips over its padding.
        xcb_randr_set_monitor_request_t header{};
        header.window = m_root;
        // xcb_send_request() uses the two entries before the vector it is given, so the data
        // starts at index 2 and parts + 2 is passed.
        iovec parts[4];
        parts[2] = {&header, sizeof header};
        // A monitor without an output leaves out the id, so only the fixed record is sent.
        parts[3] = {&monitor, sizeof monitor.info + (first ? sizeof(xcb_randr_output_t) : 0)};
        // Two data parts, and a request that has no reply. libxcb itself fills in the opcodes and
        // the length at the start of the header.
        xcb_protocol_request_t request{2, &xcb_randr_id, XCB_RANDR_SET_MONITOR, 1};
        // Checked mode keeps an error for xcb_request_check() instead of putting it in the event
        // queue.
        const xcb_void_cookie_t cookie{
            xcb_send_request(m_connection, XCB_REQUEST_CHECKED, parts + 2, &request)};
        Reply<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
        return !error;
    }

private:
    // Depth first, with each child listed ahead of its own subtree.
    QList<xcb_window_t> descendants(xcb_window_t window) {
        QList<xcb_window_t> all;
        for (xcb_window_t child : children(window))
            all += QList<xcb_window_t>{child} + descendants(child);
        return all;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
};

// An empty result means that the program is not installed; initTestCase() checks for that before
// anything is started.
QString program(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QProcess m_xvfb;
    QProcess m_openbox;
    QProcess m_bus;
    QByteArray m_display;
    QByteArray m_busAddress;
    std::unique_ptr<Server> m_server;
    std::unique_ptr<QProcess> m_vantorel;
    QByteArray m_log;

    // Complete only once the display and bus address have been read in initTestCase(). Everything
    // started with it shares one X server, one bus and one home folder.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A platform set for the test run, such as offscreen, would keep the program off the X
        // server.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QString::fromLatin1(m_busAddress));
        // Home, settings, data and runtime folders all lie in the temporary folder, so the user's
        // own settings neither influence the tests nor get changed.
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath("config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath("data"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath("runtime"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("studio.hushwell.vantorel.Panel.debug=true"));
        return environment;
    }

    void xdotool(const QStringList& arguments) {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.start(program("xdotool"), arguments);
        QVERIFY(tool.waitForFinished(10000));
        QCOMPARE(tool.exitCode(), 0);
    }

    void startVantorel() {
        // Tests search the log for words, so text from an earlier run must not be left to match.
        m_log.clear();
        m_vantorel = std::make_unique<QProcess>();
        m_vantorel->setProcessEnvironment(environment());
        m_vantorel->setProcessChannelMode(QProcess::MergedChannels);
        // Runs only while events are processed, as in eventually(); m_log does not grow during
        // blocking process waits elsewhere.
        connect(m_vantorel.get(), &QProcess::readyRead, this,
                [this] { m_log += m_vantorel->readAll(); });
        m_vantorel->start(QStringLiteral(VANTOREL_BIN_DIR "/vantorel"), {});
        QVERIFY(m_vantorel->waitForStarted());
        // Ready once the summon relay can reach it and its shortcut is taken.
        QVERIFY2(eventually([this] { return m_log.contains("launched"); }), m_log.constData());
    }

    void stopVantorel() {
        if (!m_vantorel)
            return;
        // Asks the program to quit and kills it after five seconds. The last wait makes sure that
        // it has ended before the process object is destroyed.
        m_vantorel->terminate();
        if (!m_vantorel->waitForFinished(5000))
            m_vantorel->kill();
        m_vantorel->waitForFinished();
        m_vantorel.reset();
    }

    // The panel once it has settled open.
    std::optional<Shown> openPanel() {
        std::optional<Shown> shown;
        // A panel narrower or wider than 280 is still on its way and is polled again. On a timeout
        // the last state seen is returned, which may be empty or of another width, so callers
        // check the frame themselves where it matters.
        eventually([&] {
            shown = m_server->panel();
            return shown && shown->frame.width() == 280;
        });
        return shown;
    }

    bool closed() {
        return eventually([this] { return !m_server->panel(); });
    }

    void moveTo(QPoint point) {
        xdotool({"mousemove", QString::number(point.x()), QString::number(point.y())});
    }

private slots:
    void initTestCase() {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "wmctrl", "dbus-daemon"})
            QVERIFY2(!program(tool).isEmpty(), tool);
        QVERIFY(m_home.isValid());
        QDir(m_home.path()).mkpath("runtime");
        // The runtime folder is meant to be accessible to its owner alone, so other permissions
        // are taken away before any program uses it.
        QFile::setPermissions(m_home.filePath("runtime"), QFileDevice::ReadOwner |
                                                              QFileDevice::WriteOwner |
                                                              QFileDevice::ExeOwner);

        // The server picks a free display number and writes it to its standard output.
        m_xvfb.start(program("Xvfb"), {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen",
                                       "0", "3840x1080x24"});
        QVERIFY(m_xvfb.waitForStarted());
        // A complete line has to arrive before reading, or the number could be cut short.
        QVERIFY(eventually([this] { return m_xvfb.canReadLine(); }, 10s));
        // The server prints the bare number: "5" and a line break become ":5".
        m_display = ":" + m_xvfb.readLine().trimmed();

        // Staying in the foreground keeps the bus a child of this process, so cleanupTestCase()
        // can end it. Its address is printed on standard output.
        m_bus.start(program("dbus-daemon"),
                    {"--session", "--nofork", "--nosyslog", "--print-address=1"});
        QVERIFY(m_bus.waitForStarted());
        QVERIFY(eventually([this] { return m_bus.canReadLine(); }, 10s));
        m_busAddress = m_bus.readLine().trimmed();

        m_server = std::make_unique<Server>(m_display);
        QVERIFY(m_server->ok());
        // Cuts the 3840 x 1080 screen into two halves, the right one starting at x = 1920, before
        // the window manager starts.
        QVERIFY(m_server->setMonitor("LEFT", QRect(0, 0, 1920, 1080), true));
        QVERIFY(m_server->setMonitor("RIGHT", QRect(1920, 0, 1920, 1080), false));
        m_openbox.setProcessEnvironment(environment());
        m_openbox.start(program("openbox"), {"--sm-disable"});
        QVERIFY(m_openbox.waitForStarted());
        // A window manager following the EWMH convention sets this property on the root window, so
        // its presence tells that openbox is managing windows.
        const xcb_atom_t check = m_server->atom("_NET_SUPPORTING_WM_CHECK");
        QVERIFY(eventually(
            [&] {
                Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
                    m_server->connection(),
                    xcb_get_property(m_server->connection(), 0, m_server->root(), check,
                                     XCB_ATOM_WINDOW, 0, 1),
                    nullptr));
                return reply && xcb_get_property_value_length(reply.get()) > 0;
            },
            10s));
    }

    // Puts the pointer in the middle of the left display, well away from the corner that opens the
    // panel, before the program starts.
    void init() { moveTo(QPoint(600, 500)); }

    void cleanup() {
        // The program has to be gone before its settings file is removed, or it could write the
        // file again for the next test.
        stopVantorel();
        QFile::remove(m_home.filePath("config/studio.hushwell.vantorel.json"));
    }

    void cleanupTestCase() {
        // The test's own connection closes first, and the X server ends last because openbox is
        // its client.
        m_server.reset();
        for (QProcess* process : {&m_openbox, &m_bus, &m_xvfb}) {
            process->terminate();
            process->waitForFinished(5000);
        }
    }

    void shortcutOpensAndClosesThePanel_data() {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QRect>("frame");
        // Two displays 1920 x 1080 side by side, no panels: the column starts 8 in from the
        // display's top-left and leaves 8 at the bottom.
        QTest::newRow("left display") << QPoint(600, 500) << QRect(8, 8, 280, 1064);
        // The right display begins at 1920, so the column starts at 1920 + 8 = 1928; its height is
        // 1080 - 8 - 8 = 1064.
        QTest::newRow("right display") << QPoint(3500, 900) << QRect(1928, 8, 280, 1064);
    }
    void shortcutOpensAndClosesThePanel() {
        QFETCH(QPoint, pointer);
        QFETCH(QRect, frame);
        startVantorel();
        // The pointer decides the display: the same shortcut has to open the panel on the one that
        // holds the pointer.
        moveTo(pointer);
        QVERIFY(!m_server->panel());
        xdotool({"key", "ctrl+alt+s"});
        const std::optional<Shown> shown = openPanel();
        QVERIFY2(shown, m_log.constData());
        QCOMPARE(shown->frame, frame);
        // Override-redirect tells the window manager to leave the window's placement alone.
        QVERIFY(shown->overrideRedirect);
        // The window can be seen on the server before this line has been read from the program's
        // output, hence the wait.
        QVERIFY(eventually([this] { return m_log.contains("first frame"); }));

        xdotool({"key", "ctrl+alt+s"});
        QVERIFY2(closed(), m_log.constData());
    }

    void cornerPauseOpensAndLeavingCloses() {
        startVantorel();
        moveTo(QPoint(600, 500));
        // Warps make no input events; relative motion does.
        xdotool({"mousemove_relative", "--", "-598", "-496"});
        const std::optional<Shown> shown = openPanel();
        QVERIFY2(shown, m_log.constData());
        QVERIFY(m_log.contains("(corner)"));

        // From (2, 4) the pointer goes to (902, 404), far to the right of the panel, which ends at
        // x = 288.
        xdotool({"mousemove_relative", "--", "900", "400"});
        QElapsedTimer away;
        away.start();
        QVERIFY2(closed(), m_log.constData());
        // Closing after the pointer leaves is delayed on purpose: a panel that vanished at once
        // would fail here.
        QVERIFY(away.elapsed() >= 250);
    }

    void secondLaunchOpensThePanel() {
        startVantorel();
        QProcess second;
        // The same bus and runtime folder as the first program, so the second start can reach it.
        second.setProcessEnvironment(environment());
        second.start(QStringLiteral(VANTOREL_BIN_DIR "/vantorel"), {});
        QVERIFY(second.waitForFinished(15000));
        // The second process hands over and ends normally, while the first opens the panel and
        // keeps running.
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(openPanel(), m_log.constData());
        QVERIFY(m_vantorel->state() == QProcess::Running);
    }

    void shortcutHeldByAnotherProgram() {
        // Control + Alt (Mod1) + S, with and without Num Lock (Mod2).
        const xcb_keycode_t s = 39;
        const uint16_t controlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
        QVERIFY(m_server->grabKey(s, controlAlt));
        // A grab matches its modifiers exactly, so the combination with Num Lock on has to be
        // taken separately.
        QVERIFY(m_server->grabKey(s, controlAlt | XCB_MOD_MASK_2));
        // Started only after the grabs, so that the program finds its shortcut already taken.
        startVantorel();
        QVERIFY2(eventually([this] {
                     return m_log.contains("shortcut error: Shortcut unavailable. Choose another "
                                           "shortcut.");
                 }),
                 m_log.constData());
        // The grabs belong to the connection, which lives on through the remaining tests, so they
        // are released with the same modifiers they were taken with.
        xcb_ungrab_key(m_server->connection(), s, m_server->root(), controlAlt);
        xcb_ungrab_key(m_server->connection(), s, m_server->root(), controlAlt | XCB_MOD_MASK_2);
        xcb_flush(m_server->connection());
    }

    void alwaysOnTopStaysAboveAFullScreenWindow() {
        const xcb_window_t window = m_server->createWindow("Full Screen");
        const QString id = QString::number(window);
        // Once the top-level window differs from the window itself, openbox has put a frame around
        // it and will answer the request sent through wmctrl.
        QVERIFY(eventually([&] { return m_server->topLevel(window) != window; }));
        QProcess wmctrl;
        wmctrl.setProcessEnvironment(environment());
        // With -i the target is given by window id instead of by title.
        wmctrl.start(program("wmctrl"), {"-i", "-r", id, "-b", "add,fullscreen"});
        QVERIFY(wmctrl.waitForFinished(10000));
        // The window started as 400 x 300 on the left display, so covering exactly that display
        // shows that full screen took effect.
        QVERIFY(eventually([&] { return m_server->frame(window) == QRect(0, 0, 1920, 1080); }));

        startVantorel();
        xdotool({"key", "ctrl+alt+s"});
        const std::optional<Shown> shown = openPanel();
        QVERIFY2(shown, m_log.constData());
        // Give the window manager time to restack, then look again.
        QTest::qWait(500);
        QVERIFY(m_server->panel());
        // Both are compared by their top-level windows, since the application window sits inside a
        // frame while the panel may be a direct child of the root.
        QVERIFY(m_server->stackingIndex(shown->window) > m_server->stackingIndex(window));
        xcb_destroy_window(m_server->connection(), window);
        xcb_flush(m_server->connection());
    }
};

// The test talks to the X server through xcb alone, so a core application with an event loop is
// enough.
QTEST_GUILESS_MAIN(DesktopTest)
#include "tst_desktop.moc"
