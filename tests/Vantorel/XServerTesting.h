#pragma once

// A private X server for the tests that need a real desktop: Xvfb on a display number it picks
// itself and, on request, a session bus and the openbox window manager, so nothing touches the
// user's own display or bus. The server can start before the application object exists.

#include "FileTesting.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace XServerTesting {

using namespace std::chrono_literals;

struct Free {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <class T> using Reply = std::unique_ptr<T, Free>;

inline QString program(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

// Polls `condition` until it holds or `timeout` passes, processing events meanwhile.
template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds timeout = 5s) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeout.count())
            return false;
        QTest::qWait(20);
    }
    return true;
}

// Xvfb and the helpers started beside it; everything stops again with this object.
class Session {
public:
    // display() stays empty when Xvfb is missing or does not come up.
    explicit Session(QSize screen) {
        if (program("Xvfb").isEmpty())
            return;
        // -displayfd picks a free display number and writes it to standard output.
        m_server.start(program("Xvfb"),
                       {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0",
                        QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
        if (const std::optional<QByteArray> number = firstLine(m_server))
            m_display = ":" + *number;
    }
    ~Session() {
        for (QProcess* process : {&m_windowManager, &m_bus, &m_server}) {
            process->terminate();
            if (!process->waitForFinished(3000))
                process->kill();
            process->waitForFinished();
        }
    }

    // The X server or the session bus going away under their clients, as when the desktop
    // session ends abruptly.
    void killServer() { killNow(m_server); }
    void killBus() { killNow(m_bus); }

    QByteArray display() const { return m_display; }
    QByteArray busAddress() const { return m_busAddress; }
    bool hasWindowManager() const { return m_windowManager.state() == QProcess::Running; }

    // A session bus of the test's own.
    bool startBus() {
        m_bus.start(program("dbus-daemon"),
                    {"--session", "--nofork", "--nosyslog", "--print-address=1"});
        const std::optional<QByteArray> address = firstLine(m_bus);
        m_busAddress = address.value_or(QByteArray());
        return address.has_value();
    }

    // Starts openbox, with `arguments` of the test's, and returns once it manages the screen.
    bool startWindowManager(const QStringList& arguments = {}) {
        if (m_display.isEmpty() || program("openbox").isEmpty())
            return false;
        m_windowManager.setProcessEnvironment(environment());
        m_windowManager.start(program("openbox"), QStringList{"--sm-disable"} + arguments);
        if (!m_windowManager.waitForStarted())
            return false;
        // Openbox lists the windows it manages once its start-up is done; the supporting-WM
        // check comes earlier, while it would still pass over new windows for the focus.
        xcb_connection_t* connection = xcb_connect(m_display.constData(), nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const char name[] = "_NET_CLIENT_LIST";
        const Reply<xcb_intern_atom_reply_t> list(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr));
        bool managed = false;
        QElapsedTimer waited;
        waited.start();
        while (list && !managed && waited.elapsed() < 10000 && hasWindowManager()) {
            const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
                connection,
                xcb_get_property(connection, 0, root, list->atom, XCB_ATOM_WINDOW, 0, 0), nullptr));
            managed = reply && reply->type != XCB_NONE;
            if (!managed)
                QThread::msleep(20);
        }
        xcb_disconnect(connection);
        return managed;
    }

    // The environment for programs on this server and bus, choosing their own Qt platform.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        if (!m_busAddress.isEmpty())
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                               QString::fromLatin1(m_busAddress));
        return environment;
    }

private:
    static void killNow(QProcess& process) {
        process.kill();
        process.waitForFinished();
    }

    // Blocks, without an event loop, until the process has written one line.
    static std::optional<QByteArray> firstLine(QProcess& process) {
        QByteArray output;
        QElapsedTimer waited;
        waited.start();
        while (!output.contains('\n') && waited.elapsed() < 10000 &&
               process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(200);
            output += process.readAllStandardOutput();
        }
        if (!output.contains('\n'))
            return std::nullopt;
        return output.first(output.indexOf('\n')).trimmed();
    }

    QProcess m_server;
    QProcess m_bus;
    QProcess m_windowManager;
    QByteArray m_display;
    QByteArray m_busAddress;
};

// Runs xdotool with `environment`; whether it succeeded.
inline bool xdotool(const QProcessEnvironment& environment, const QStringList& arguments) {
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(program("xdotool"), arguments);
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

// A home of the test's own for the program: settings, data and runtime folders, and a copy of
// the executable, so that copies other tests run at the same time are no peers of this one.
class Home {
public:
    Home() {
        QDir(m_folder.path()).mkpath("runtime");
        QFile::setPermissions(m_folder.filePath("runtime"), QFileDevice::ReadOwner |
                                                                QFileDevice::WriteOwner |
                                                                QFileDevice::ExeOwner);
        copyProgram(m_folder.path());
    }

    bool valid() const { return m_folder.isValid() && QFileInfo(program()).isExecutable(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }
    QString program() const { return m_folder.filePath(QStringLiteral("bin/vantorel")); }

    // Runs a program here, on the session's display and bus, with the panel's debug lines on.
    QProcessEnvironment environment(const Session& session) const {
        QProcessEnvironment environment = session.environment();
        environment.insert(QStringLiteral("HOME"), m_folder.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder.filePath("config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_folder.filePath("data"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder.filePath("runtime"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("studio.hushwell.vantorel.Panel.debug=true"));
        return environment;
    }

    // Back to the default settings for the next run.
    void forgetSettings() {
        QFile::remove(m_folder.filePath("config/studio.hushwell.vantorel.json"));
    }

private:
    QTemporaryDir m_folder;
};

// One run of the program built with the tests, its output collected as it comes.
class Run {
public:
    Run(const QString& program, const QProcessEnvironment& environment,
        const QStringList& arguments = {}) {
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&m_process, &QProcess::readyRead,
                         [this] { m_log += m_process.readAll(); });
        m_process.start(program, arguments);
    }
    ~Run() {
        if (!terminate())
            m_process.waitForFinished();
    }

    // Once the summon relay can reach it and its shortcut is taken.
    bool launched() {
        return m_process.waitForStarted() &&
               eventually([this] { return m_log.contains("launched"); });
    }
    // Whether it ended by itself, normally and with status 0, within `timeout`.
    bool exitedCleanly(std::chrono::milliseconds timeout = 5s) {
        eventually([this] { return m_process.state() == QProcess::NotRunning; }, timeout);
        return m_process.state() == QProcess::NotRunning &&
               m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    // Sends SIGTERM and waits; false when it had to be killed.
    bool terminate() {
        if (m_process.state() == QProcess::NotRunning)
            return true;
        m_process.terminate();
        if (m_process.waitForFinished(5000))
            return true;
        m_process.kill();
        return false;
    }

    const QByteArray& log() const { return m_log; }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
    QByteArray m_log;
};

struct Shown {
    xcb_window_t window = XCB_NONE;
    QRect frame;
    bool overrideRedirect = false;
};

// A client of the test's own on the X server: finds the program's windows and plays other
// programs.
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

    xcb_atom_t atom(const char* name) {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QByteArray name(xcb_window_t window) { return text(window, XCB_ATOM_WM_NAME); }

    // The class half of WM_CLASS.
    QByteArray windowClass(xcb_window_t window) {
        const QList<QByteArray> parts = text(window, XCB_ATOM_WM_CLASS).split('\0');
        return parts.size() > 1 ? parts.at(1) : QByteArray();
    }

    // The window's _NET_WM_WINDOW_TYPE atoms, most specific first.
    QList<xcb_atom_t> windowTypes(xcb_window_t window) {
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 0,
                             32),
            nullptr));
        if (!reply || reply->format != 32)
            return {};
        const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        return QList<xcb_atom_t>(types, types + xcb_get_property_value_length(reply.get()) / 4);
    }

    QList<xcb_window_t> children(xcb_window_t window) {
        Reply<xcb_query_tree_reply_t> reply(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        if (!reply)
            return {};
        const xcb_window_t* all = xcb_query_tree_children(reply.get());
        return QList<xcb_window_t>(all, all + xcb_query_tree_children_length(reply.get()));
    }

    QList<xcb_window_t> descendants(xcb_window_t window) {
        QList<xcb_window_t> all;
        for (xcb_window_t child : children(window))
            all += QList<xcb_window_t>{child} + descendants(child);
        return all;
    }

    // None when the window is not viewable (or no longer exists).
    std::optional<Shown> shown(xcb_window_t window) {
        Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            return std::nullopt;
        return Shown{window, frame(window), bool(attributes->override_redirect)};
    }

    // The viewable window named `title`, wherever the window manager put it.
    std::optional<Shown> named(const QByteArray& title) {
        for (xcb_window_t window : descendants(m_root)) {
            if (name(window) != title)
                continue;
            if (const std::optional<Shown> found = shown(window))
                return found;
        }
        return std::nullopt;
    }
    // The panel, named "Vantorel".
    std::optional<Shown> panel() { return named("Vantorel"); }
    std::optional<Shown> settings() { return named("Vantorel Settings"); }

    QRect frame(xcb_window_t window) {
        Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
        Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
        if (!geometry || !origin)
            return {};
        return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    }

    // What `window` shows on screen now; null when it cannot be read.
    QImage image(xcb_window_t window) {
        const QRect area = frame(window);
        Reply<xcb_get_image_reply_t> reply(
            xcb_get_image_reply(m_connection,
                                xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                              uint16_t(area.width()), uint16_t(area.height()), ~0u),
                                nullptr));
        if (!reply || reply->depth < 24 ||
            xcb_get_image_data_length(reply.get()) < area.width() * area.height() * 4)
            return {};
        return QImage(xcb_get_image_data(reply.get()), area.width(), area.height(),
                      QImage::Format_RGB32)
            .copy();
    }

    // The top-level window (a child of the root) that holds `window`.
    xcb_window_t topLevel(xcb_window_t window) {
        while (true) {
            Reply<xcb_query_tree_reply_t> reply(
                xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
            if (!reply || reply->parent == m_root || reply->parent == XCB_NONE)
                return window;
            window = reply->parent;
        }
    }

    // Stacking position among the root's children, bottom first.
    qsizetype stackingIndex(xcb_window_t window) {
        return children(m_root).indexOf(topLevel(window));
    }

    // An ordinary application window, mapped; with `typing`, it notes the keys pressed in it.
    xcb_window_t createWindow(const QByteArray& title, bool typing = false) {
        const xcb_window_t window = xcb_generate_id(m_connection);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t values[] = {screen->white_pixel,
                                   typing ? uint32_t(XCB_EVENT_MASK_KEY_PRESS) : 0u};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 100, 100, 400, 300, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, uint32_t(title.size()), title.constData());
        xcb_map_window(m_connection, window);
        xcb_flush(m_connection);
        return window;
    }

    // The keycodes of the key presses that reached windows created with `typing`, so far.
    QList<xcb_keycode_t> typedKeys() {
        Reply<xcb_get_input_focus_reply_t>(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        while (const Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)}) {
            if ((event->response_type & ~0x80) == XCB_KEY_PRESS)
                m_typed.append(reinterpret_cast<xcb_key_press_event_t*>(event.get())->detail);
        }
        return m_typed;
    }

    // A stand-in screen locker: a full-screen override-redirect window that holds the keyboard and
    // the pointer; none when it could not take them.
    std::optional<xcb_window_t> lockScreen() {
        const xcb_window_t window = xcb_generate_id(m_connection);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t values[] = {screen->black_pixel, 1};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 0, 0,
                          screen->width_in_pixels, screen->height_in_pixels, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(m_connection, window);
        xcb_flush(m_connection);
        // The grabs need the window viewable, which takes the server a moment.
        const bool held = eventually([&] {
            const Reply<xcb_grab_keyboard_reply_t> keyboard(
                xcb_grab_keyboard_reply(m_connection,
                                        xcb_grab_keyboard(m_connection, 0, window, XCB_CURRENT_TIME,
                                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                        nullptr));
            const Reply<xcb_grab_pointer_reply_t> pointer(xcb_grab_pointer_reply(
                m_connection,
                xcb_grab_pointer(m_connection, 0, window, 0, XCB_GRAB_MODE_ASYNC,
                                 XCB_GRAB_MODE_ASYNC, window, XCB_NONE, XCB_CURRENT_TIME),
                nullptr));
            return keyboard && keyboard->status == XCB_GRAB_STATUS_SUCCESS && pointer &&
                   pointer->status == XCB_GRAB_STATUS_SUCCESS;
        });
        if (!held)
            return std::nullopt;
        return window;
    }
    void unlockScreen(xcb_window_t window) {
        xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
        xcb_ungrab_pointer(m_connection, XCB_CURRENT_TIME);
        xcb_destroy_window(m_connection, window);
        xcb_flush(m_connection);
    }

    // Takes a key combination on the root window as another program would; false when someone
    // else holds it already.
    bool grabKey(xcb_keycode_t keycode, uint16_t modifiers) {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            m_connection, 1, m_root, modifiers, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        Reply<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
        return !error;
    }

    // Splits the screen into displays as `xrandr --setmonitor` does: the first takes the
    // server's output, the others have none. A display of that name already there is replaced
    // at once, as one change.
    bool setMonitor(const char* name, const QRect& frame, bool first) {
        xcb_grab_server(m_connection);
        const bool set = replaceMonitor(name, frame, first);
        xcb_ungrab_server(m_connection);
        xcb_flush(m_connection);
        return set;
    }

private:
    bool replaceMonitor(const char* name, const QRect& frame, bool first) {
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
            output = xcb_randr_get_screen_resources_current_outputs(resources.get())[0];
        }
        struct {
            xcb_randr_monitor_info_t info;
            xcb_randr_output_t outputs[1];
        } monitor{};
        monitor.info.name = atom(name);
        // An error here only says there was none.
        Reply<xcb_generic_error_t>(
            xcb_request_check(m_connection, xcb_randr_delete_monitor_checked(m_connection, m_root,
                                                                             monitor.info.name)));
        monitor.info.primary = first;
        monitor.info.nOutput = first ? 1 : 0;
        monitor.info.x = int16_t(frame.x());
        monitor.info.y = int16_t(frame.y());
        monitor.info.width = uint16_t(frame.width());
        monitor.info.height = uint16_t(frame.height());
        monitor.info.width_in_millimeters = 508;
        monitor.info.height_in_millimeters = 286;
        monitor.outputs[0] = output;
        // Sent by hand: libxcb's own wrapper of this request trips over its padding.
        xcb_randr_set_monitor_request_t header{};
        header.window = m_root;
        iovec parts[4];
        parts[2] = {&header, sizeof header};
        parts[3] = {&monitor, sizeof monitor.info + (first ? sizeof(xcb_randr_output_t) : 0)};
        xcb_protocol_request_t request{2, &xcb_randr_id, XCB_RANDR_SET_MONITOR, 1};
        const xcb_void_cookie_t cookie{
            xcb_send_request(m_connection, XCB_REQUEST_CHECKED, parts + 2, &request)};
        Reply<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
        return !error;
    }

    QByteArray text(xcb_window_t window, xcb_atom_t property) {
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, property, XCB_ATOM_ANY, 0, 256),
            nullptr));
        if (!reply)
            return {};
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    QList<xcb_keycode_t> m_typed;
};

// What the tests of the whole program share: the private server and a client on it, a home
// for the program and its current run. Set m_session and m_server up in initTestCase().
class ProgramFixture {
protected:
    Home m_home;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<Server> m_server;
    std::unique_ptr<Run> m_vantorel;

    QProcessEnvironment environment() const { return m_home.environment(*m_session); }

    void xdotool(const QStringList& arguments) {
        QVERIFY2(XServerTesting::xdotool(environment(), arguments),
                 qPrintable(arguments.join(' ')));
    }

    void startVantorel() {
        m_vantorel = std::make_unique<Run>(m_home.program(), environment());
        QVERIFY2(m_vantorel->launched(), log());
    }

    const char* log() const { return m_vantorel ? m_vantorel->log().constData() : ""; }

    bool logged(const QByteArray& line) {
        return eventually([&] { return m_vantorel->log().contains(line); });
    }

    // The panel once it has settled open: the program says "opened" when the slide and the fade
    // have ended, and its frame is read only then, never mid-slide.
    std::optional<Shown> openPanel() {
        std::optional<Shown> shown;
        eventually(
            [&] {
                const QByteArray& text = m_vantorel->log();
                if (text.count("Panel: opened") <= text.count("Panel: closed"))
                    return false;
                shown = m_server->panel();
                return shown && shown->frame.width() == 280;
            },
            10s);
        return shown;
    }

    bool closed() {
        return eventually([this] { return !m_server->panel(); });
    }

    // Ends the run and forgets its settings, for the next case.
    void endRun() {
        m_vantorel.reset();
        m_home.forgetSettings();
    }
};

} // namespace XServerTesting
