/*
 * Drives the X11 back ends for keys, pointer, hot zones, panel window and window system against a
 * running X server and judges them from outside. Input is sent with xdotool, so it passes through
 * the server like a user's; a second connection plays another program, and xprop and xwininfo tell
 * what the server holds, apart from what Qt believes. Main sets up the server and the environment
 * before the application object exists, because the platform plugin connects as that is built.
 * Pointer position, locks, keyboard mapping and layout are shared by the whole run, so cases first
 * move the pointer where they need it and put back what they changed.
 */
#include "BarShortcut.h"
#include "ScreenDisplays.h"
#include "X11HotZones.h"
#include "X11KeyGrabber.h"
#include "X11PanelWindow.h"
#include "X11PointerMonitor.h"
#include "X11Support.h"
#include "X11WindowSystem.h"
#include "XServerTesting.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QRasterWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb_ewmh.h>

namespace {

// Blocks without turning the event loop, so signals caused by the program reach the spies when the
// caller next waits with QTRY_ or qWait. After ten seconds it warns and returns whatever output
// there is.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Also false when the program could not be started; the result is then an empty string, which
    // the callers' text searches treat as no match.
    if (!process.waitForFinished(10000))
        qWarning() << program << arguments << "did not finish";
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Presses and releases the combination. On return the server has been sent the keys, but the
// grabber has not handled them yet: the caller has to wait for the signal.
void key(const QString& keys) {
    run("xdotool", {"key", keys});
}

// Another program on the same display.
class Client {
public:
    // With no display name xcb uses DISPLAY, which main has pointed at the private server. The
    // separate connection matters: the server refuses a key grab when another client holds it,
    // while a second grab from the same client simply replaces the first.
    Client()
        : m_connection(xcb_connect(nullptr, nullptr)) {
        m_root = X11Support::rootWindow(m_connection);
    }
    // Disconnecting makes the server drop this client's grabs and destroy its windows, which is
    // how the cases clean up after themselves.
    ~Client() { xcb_disconnect(m_connection); }
    xcb_connection_t* connection() const { return m_connection; }

    // Whether the grab of `keycode` with `mask` succeeded.
    bool grab(xcb_keycode_t keycode, quint16 mask) {
        // The checked request waits for the server's verdict: no error means the grab is held, an
        // error that another client has that key and mask. Both async modes keep keyboard and
        // pointer from freezing while a grab is active.
        const X11Support::Reply<xcb_generic_error_t> error(xcb_request_check(
            m_connection, xcb_grab_key_checked(m_connection, 0, m_root, mask, keycode,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
        return !error;
    }
    // Returns once the server has done it.
    void ungrab(xcb_keycode_t keycode, quint16 mask) {
        xcb_ungrab_key(m_connection, keycode, m_root, mask);
        // Ungrabbing has no reply of its own. Requests of one connection are handled in order, so
        // the answer to this harmless question proves that the ungrab before it is done.
        X11Support::Reply<xcb_get_input_focus_reply_t>(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    // A managed top-level window claiming to belong to process `pid`.
    xcb_window_t window(quint32 pid, const QRect& frame) {
        // Override-redirect is left off, so a window manager frames the window and may give it the
        // focus. The process id is a mere claim and need not name a running process. The call does
        // not wait for the window to appear; callers poll activeWindow().
        const xcb_window_t id = xcb_generate_id(m_connection);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, id, m_root, qint16(frame.x()),
                          qint16(frame.y()), quint16(frame.width()), quint16(frame.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        // Set before the window is mapped, so that whoever looks at the window once it becomes
        // active already finds the process id.
        const xcb_atom_t pidAtom = X11Support::atom(m_connection, "_NET_WM_PID");
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, pidAtom, XCB_ATOM_CARDINAL, 32,
                            1, &pid);
        xcb_map_window(m_connection, id);
        // Without the flush the map request could stay in xcb's output buffer, and the window
        // would not show up while the caller polls.
        xcb_flush(m_connection);
        return id;
    }

    // An unmanaged window that has the keyboard focus and notes the keys typed into it.
    xcb_window_t focusedWindow() {
        const xcb_window_t id = xcb_generate_id(m_connection);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        // The values must stand in the order of their mask bits: override-redirect first, then the
        // event mask. Swapping them would set the wrong attributes.
        const uint32_t values[] = {1, XCB_EVENT_MASK_KEY_PRESS};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, id, m_root, 500, 300, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        xcb_map_window(m_connection, id);
        // The server rejects focus on a window that is not viewable. Override-redirect makes the
        // map request take effect at once, without a window manager in between, so the window is
        // viewable by now.
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, id, XCB_CURRENT_TIME);
        // A round trip: when it returns the window has the focus, and keys sent next go to it.
        X11Support::Reply<xcb_get_input_focus_reply_t>(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        return id;
    }
    // The keycodes of the key presses that reached the window so far.
    QList<xcb_keycode_t> typedKeys() {
        // The round trip comes before the polling because the server sends events and replies in
        // order: key presses it delivered before this reply are in xcb's queue once the reply is
        // here.
        X11Support::Reply<xcb_get_input_focus_reply_t>(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        while (
            const X11Support::Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)}) {
            // The top bit marks events sent by another client and is masked off to get the plain
            // event type.
            if ((event->response_type & ~0x80) == XCB_KEY_PRESS)
                m_typed.append(reinterpret_cast<xcb_key_press_event_t*>(event.get())->detail);
        }
        return m_typed;
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_NONE;
    // Kept from call to call, so typedKeys() returns a running total and not just the new keys.
    QList<xcb_keycode_t> m_typed;
};

// Notes the keyboard mapping notifications of the application's connection.
struct MappingWatch : QAbstractNativeEventFilter {
    bool seen = false;
    MappingWatch() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~MappingWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    // Returning false passes the event on, so the grabber still gets the notification this filter
    // has noted. The cast holds on the xcb platform, which initTestCase() checks.
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        seen = seen || (event->response_type & ~0x80) == XCB_MAPPING_NOTIFY;
        return false;
    }
};

// The modifier state of the keyboard right now.
quint16 modifierState() {
    xcb_connection_t* connection = X11Support::connection();
    const X11Support::Reply<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(
        connection, xcb_query_pointer(connection, X11Support::rootWindow(connection)), nullptr));
    // The low eight bits are the modifiers, the higher ones the mouse buttons. With Num Lock on
    // and button 1 down the mask is 0x110 and the result 0x10. Without a reply the state counts as
    // 0.
    return pointer ? pointer->mask & 0xff : 0;
}

// Asks for the property the window manager keeps on the root, so the answer is its view of the
// focus. A missing property gives XCB_NONE, and so does an id of 0x0.
xcb_window_t activeWindow() {
    const QString text = run("xprop", {"-root", "_NET_ACTIVE_WINDOW"});
    const QRegularExpressionMatch match =
        QRegularExpression("window id # (0x[0-9a-f]+)").match(text);
    return match.hasMatch() ? xcb_window_t(match.captured(1).toUInt(nullptr, 16)) : XCB_NONE;
}

// The server's own record of position, size, map state and override-redirect. It can lag behind
// the QWindow, which is why callers poll it after a change.
QString windowInfo(const QWindow& window) {
    return run("xwininfo", {"-id", QString::number(window.winId())});
}

QString properties(const QWindow& window) {
    return run("xprop", {"-id", QString::number(window.winId())});
}

// Position of `window` among the root's children, counted from the bottom of the stack.
int stackPosition(xcb_window_t window) {
    // The server lists children from bottom to top, so of two windows the one with the greater
    // index is above. The result is -1 when the window is gone or is the root itself; indexes are
    // comparable only while nothing restacks in between.
    xcb_connection_t* connection = X11Support::connection();
    const xcb_window_t root = X11Support::rootWindow(connection);
    // A managed window sits inside its frame: find the root's child holding it.
    for (xcb_window_t current = window; current != XCB_NONE;) {
        const X11Support::Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, current), nullptr));
        if (!tree)
            return -1;
        // For an override-redirect window this holds at the first step. For a managed one the loop
        // climbs from the window to its frame and looks for the frame's index.
        if (tree->parent == root) {
            const X11Support::Reply<xcb_query_tree_reply_t> top(
                xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
            const xcb_window_t* children = xcb_query_tree_children(top.get());
            for (int i = 0; i < xcb_query_tree_children_length(top.get()); ++i) {
                if (children[i] == current)
                    return i;
            }
            return -1;
        }
        current = tree->parent;
    }
    return -1;
}

// Two numberings of the same keys are in use. The grabber takes key numbers such as 1 for S and
// the BarShortcut modifier bits; Client talks to the server directly and needs X keycodes such as
// 39 and X modifier masks. Mixing them up would grab another key without an error.
constexpr quint32 ctrlAlt = BarShortcut::control | BarShortcut::option;
constexpr quint32 keyS = 1;
constexpr quint32 keyEscape = 53;
constexpr xcb_keycode_t keycodeS = 39;
constexpr xcb_keycode_t keycodeEscape = 9;
constexpr quint16 x11CtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

} // namespace

// The flags come from main: whether there is a server, and whether a window manager runs on it.
// QTest calls the slots in the order declared here, one after the other on the same server.
class X11PlatformTest : public QObject {
    Q_OBJECT
public:
    explicit X11PlatformTest(bool server, bool windowManager)
        : m_server(server)
        , m_windowManager(windowManager) {}

private slots:
    void initTestCase();
    void grabDeliversPress();
    void grabIgnoresLocks_data();
    void grabIgnoresLocks();
    void heldCombinationLeavesNoGrab();
    void ungrabReleasesTheKey();
    void keyRepeatPressesOnce();
    void watchedKeyStillReachesTheFocusedWindow();
    void regrabsAfterModifierMappingChange();
    void keyNameFollowsLayout_data();
    void keyNameFollowsLayout();
    void pointerMovesAreCoalesced();
    void stillPointerReportsNothing();
    void releasesReportClicksNotWheel();
    void hotZonesFollowThePointer();
    void panelSurfaceFollowsItsWindow();
    void clicksOutsideThePanel();
    void activePidAndActivation();
    void fullScreenTest();
    void compositedFollowsTheSelection();
    void levelsOnAHiddenWindow_data();
    void levelsOnAHiddenWindow();
    void switchingLevelOnAShownWindow();
    void clickFocusesOnlyTheManagedWindow_data();
    void clickFocusesOnlyTheManagedWindow();
    void popUpMenuStaysAboveFullScreen();
    void cleanup();

private:
    void needWindowManager();
    bool m_server;
    bool m_windowManager;
};

// A skip here keeps the other cases from running at all. Main starts the application on the
// offscreen platform when there is no server, so that this point is reached.
void X11PlatformTest::initTestCase() {
    if (!m_server)
        QSKIP("Xvfb is not installed");
    // The helpers use the application's xcb connection, so another platform has to stop the run
    // here.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        QSKIP("xdotool is not installed");
}

void X11PlatformTest::needWindowManager() {
    if (!m_windowManager || QStandardPaths::findExecutable("wmctrl").isEmpty())
        QSKIP("needs openbox and wmctrl");
}

// QTest runs this after each case and each data row, a failed one included. A lock key toggles, so
// it is tapped only when its lock is on; tapping it regardless would turn the lock on for the next
// case.
void X11PlatformTest::cleanup() {
    // Leave no lock on for the next case.
    const quint16 state = modifierState();
    if (state & XCB_MOD_MASK_LOCK)
        key("Caps_Lock");
    if (state & XCB_MOD_MASK_2)
        key("Num_Lock");
}

void X11PlatformTest::grabDeliversPress() {
    X11KeyGrabber grabber;
    QVERIFY(grabber.available());
    QSignalSpy pressed(&grabber, &KeyGrabber::pressed);
    QCOMPARE(grabber.grab(keyS, ctrlAlt), KeyGrabber::Grab::grabbed);
    // Grabbing it again is no conflict with itself.
    QCOMPARE(grabber.grab(keyS, ctrlAlt), KeyGrabber::Grab::grabbed);

    key("ctrl+alt+s");
    QTRY_COMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).toUInt(), keyS);
    QCOMPARE(pressed.at(0).at(1).toUInt(), ctrlAlt);

    // Another modifier set is another combination.
    key("ctrl+alt+shift+s");
    key("ctrl+s");
    // Proving that nothing arrives takes a fixed wait with the event loop turning; a QTRY_ check
    // would pass at once because the count is right already.
    QTest::qWait(200);
    QCOMPARE(pressed.count(), 1);
}

// The state column is an int because masking modifierState() gives an int, and QTRY_COMPARE wants
// both sides of one type.
void X11PlatformTest::grabIgnoresLocks_data() {
    QTest::addColumn<QStringList>("locks");
    QTest::addColumn<int>("state");
    QTest::newRow("Num Lock") << QStringList{"Num_Lock"} << int(XCB_MOD_MASK_2);
    QTest::newRow("Caps Lock") << QStringList{"Caps_Lock"} << int(XCB_MOD_MASK_LOCK);
    QTest::newRow("both") << QStringList{"Num_Lock", "Caps_Lock"}
                          << int(XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK);
}

void X11PlatformTest::grabIgnoresLocks() {
    QFETCH(QStringList, locks);
    QFETCH(int, state);
    X11KeyGrabber grabber;
    QSignalSpy pressed(&grabber, &KeyGrabber::pressed);
    QCOMPARE(grabber.grab(keyS, ctrlAlt), KeyGrabber::Grab::grabbed);
    for (const QString& lock : locks)
        key(lock);
    // Waits until the server has the locks on and no others. Otherwise the shortcut could be sent
    // with the locks still off, and the case would prove nothing about them.
    QTRY_COMPARE(modifierState() & (XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK), state);

    key("ctrl+alt+s");
    QTRY_COMPARE(pressed.count(), 1);
    // The reported modifiers are the ones asked for, without the lock bits that were set when the
    // key went down.
    QCOMPARE(pressed.at(0).at(1).toUInt(), ctrlAlt);
}

void X11PlatformTest::heldCombinationLeavesNoGrab() {
    // The other program holds the combination with Num Lock only: three of our four grabs would
    // succeed, and all of them must go again.
    Client other;
    // Control is 4, Mod1 is 8 and Mod2 is 16, so the mask is 28: Ctrl+Alt+S is taken with Num Lock
    // on and is still free with it off.
    QVERIFY(other.grab(keycodeS, x11CtrlAlt | XCB_MOD_MASK_2));
    X11KeyGrabber grabber;
    QSignalSpy pressed(&grabber, &KeyGrabber::pressed);
    QCOMPARE(grabber.grab(keyS, ctrlAlt), KeyGrabber::Grab::heldElsewhere);

    // Num Lock is off here, so the other program's grab does not catch this press. A grab the
    // grabber had left behind for the plain combination would report it.
    key("ctrl+alt+s");
    QTest::qWait(200);
    QCOMPARE(pressed.count(), 0);
    // Has to be done before the third client starts, whose grab with the same mask would fail
    // otherwise.
    other.ungrab(keycodeS, x11CtrlAlt | XCB_MOD_MASK_2);

    Client third;
    // The masks 12, 14, 28 and 30 cover the combination with no lock, Caps Lock, Num Lock and
    // both. That another client gets all four shows that the refused grab left none of them
    // behind.
    for (const int locks :
         {0, int(XCB_MOD_MASK_LOCK), int(XCB_MOD_MASK_2), XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK})
        QVERIFY2(third.grab(keycodeS, quint16(x11CtrlAlt | locks)),
                 qPrintable(QString::number(locks)));
    QCOMPARE(grabber.grab(keyS, ctrlAlt), KeyGrabber::Grab::heldElsewhere);

    // One request with the any-modifier mask releases all four grabs. The same grabber then
    // succeeds, so an earlier refusal does not stick.
    third.ungrab(keycodeS, XCB_MOD_MASK_ANY);
    QCOMPARE(grabber.grab(keyS, ctrlAlt), KeyGrabber::Grab::grabbed);
    key("ctrl+alt+s");
    QTRY_COMPARE(pressed.count(), 1);
}

void X11PlatformTest::ungrabReleasesTheKey() {
    // Escape is armed and disarmed as the pointer enters and leaves the panel.
    X11KeyGrabber grabber;
    QSignalSpy pressed(&grabber, &KeyGrabber::pressed);
    QCOMPARE(grabber.grab(keyEscape, 0), KeyGrabber::Grab::grabbed);
    QCOMPARE(grabber.grab(keyS, ctrlAlt), KeyGrabber::Grab::grabbed);
    key("Escape");
    QTRY_COMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).toUInt(), keyEscape);
    QCOMPARE(pressed.at(0).at(1).toUInt(), 0u);

    grabber.ungrab(keyEscape, 0);
    key("Escape");
    QTest::qWait(200);
    QCOMPARE(pressed.count(), 1);
    Client other;
    // Another client can get Escape both plain and with Num Lock, so ungrabbing gave up the lock
    // variants too and not just the plain key.
    QVERIFY(other.grab(9, 0));
    QVERIFY(other.grab(9, XCB_MOD_MASK_2));
    // The shortcut stayed.
    QVERIFY(!other.grab(keycodeS, x11CtrlAlt));
    key("ctrl+alt+s");
    QTRY_COMPARE(pressed.count(), 2);
}

// While a key is held the server repeats it with further press events, and the grabber must report
// them as one press. The keydown, the sleep and the keyup go to one xdotool process, so the key
// stays down for 1.2 seconds.
void X11PlatformTest::keyRepeatPressesOnce() {
    X11KeyGrabber grabber;
    QSignalSpy pressed(&grabber, &KeyGrabber::pressed);
    QCOMPARE(grabber.grab(keyS, ctrlAlt), KeyGrabber::Grab::grabbed);
    // Held well past the server's repeat delay.
    run("xdotool", {"keydown", "ctrl+alt+s", "sleep", "1.2", "keyup", "ctrl+alt+s"});
    QTest::qWait(200);
    QCOMPARE(pressed.count(), 1);
    // The next real press counts again: the grabber has noticed the release and does not take this
    // one for another repeat.
    key("ctrl+alt+s");
    QTRY_COMPARE(pressed.count(), 2);
}

// Escape is watched while the pointer is over the panel: the window with the focus still gets it.
void X11PlatformTest::watchedKeyStillReachesTheFocusedWindow() {
    Client editor;
    // Needed so that the keys have somewhere to go: the case checks both the watcher's report and
    // the delivery to the window with the focus.
    editor.focusedWindow();
    X11KeyGrabber grabber;
    QSignalSpy pressed(&grabber, &KeyGrabber::pressed);
    QVERIFY(grabber.watch(keyEscape));
    key("Escape");
    QTRY_COMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).toUInt(), keyEscape);
    QCOMPARE(pressed.at(0).at(1).toUInt(), 0u);
    QTRY_COMPARE(editor.typedKeys(), QList<xcb_keycode_t>{keycodeEscape});
    // Nothing holds Escape: another program may still take it for itself.
    Client other;
    QVERIFY(other.grab(keycodeEscape, 0));
    // Without this the next Escape would go to the other program's grab and not reach the editor.
    other.ungrab(keycodeEscape, 0);

    // With a modifier held it is another combination; the locks do not count.
    key("ctrl+Escape");
    key("Num_Lock");
    key("Escape");
    QTRY_COMPARE(pressed.count(), 2);
    // The editor has now had three Escapes, one plain, one with Control and one with Num Lock, but
    // the watcher reported two. Only Escape is counted, as the presses of Control and Num Lock
    // reach the editor as well.
    QTRY_COMPARE(editor.typedKeys().count(keycodeEscape), 3);

    grabber.unwatch(keyEscape);
    key("Escape");
    // Seeing the fourth Escape arrive shows that the key was really sent, so the unchanged count
    // of reports below means something.
    QTRY_COMPARE(editor.typedKeys().count(keycodeEscape), 4);
    QCOMPARE(pressed.count(), 2);
}

void X11PlatformTest::regrabsAfterModifierMappingChange() {
    xcb_connection_t* connection = X11Support::connection();
    const X11Support::Reply<xcb_get_modifier_mapping_reply_t> original(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    QVERIFY(original);
    const int perModifier = original->keycodes_per_modifier;
    // The mapping is a table of eight rows, one for each modifier, with perModifier keycodes in
    // each. The copy stays unchanged because the guard below writes it back.
    QList<xcb_keycode_t> codes(xcb_get_modifier_mapping_keycodes(original.get()),
                               xcb_get_modifier_mapping_keycodes(original.get()) + 8 * perModifier);
    // Declared before the grabber, so it runs after the grabber is destroyed, and on a failed
    // check too. The wait lets the application handle the resulting notification before the next
    // case starts.
    const auto restore = qScopeGuard([&] {
        X11Support::Reply<xcb_set_modifier_mapping_reply_t>(xcb_set_modifier_mapping_reply(
            connection, xcb_set_modifier_mapping(connection, quint8(perModifier), codes.data()),
            nullptr));
        QTest::qWait(200);
    });

    X11KeyGrabber grabber;
    QSignalSpy pressed(&grabber, &KeyGrabber::pressed);
    QCOMPARE(grabber.grab(keyS, ctrlAlt), KeyGrabber::Grab::grabbed);
    // Installed after the grabber, so it sees the notification in the same turn, just before.
    MappingWatch mappingSeen;

    // Num Lock moves from Mod2 to Mod3 (rows 4 and 5: Shift, Lock, Control, Mod1 come first);
    // the grabs follow it.
    QList<xcb_keycode_t> moved = codes;
    // With four keycodes for each modifier, entries 16 to 19 (Mod2) change places with 20 to 23
    // (Mod3).
    for (int i = 0; i < perModifier; ++i)
        std::swap(moved[4 * perModifier + i], moved[5 * perModifier + i]);
    // The server can refuse a new mapping, for instance while an affected key is held down, so the
    // status is checked as well as the reply.
    const X11Support::Reply<xcb_set_modifier_mapping_reply_t> set(xcb_set_modifier_mapping_reply(
        connection, xcb_set_modifier_mapping(connection, quint8(perModifier), moved.data()),
        nullptr));
    QVERIFY(set && set->status == XCB_MAPPING_STATUS_SUCCESS);
    QTRY_VERIFY(mappingSeen.seen);
    Client other;
    // Being refused the Mod3 masks shows that the grabber holds them now; getting the Mod2 mask
    // shows that it gave up the old ones.
    QVERIFY(!other.grab(keycodeS, x11CtrlAlt | XCB_MOD_MASK_3));
    QVERIFY(!other.grab(keycodeS, x11CtrlAlt | XCB_MOD_MASK_3 | XCB_MOD_MASK_LOCK));
    QVERIFY(other.grab(keycodeS, x11CtrlAlt | XCB_MOD_MASK_2));
    other.ungrab(keycodeS, x11CtrlAlt | XCB_MOD_MASK_2);
    key("ctrl+alt+s");
    QTRY_COMPARE(pressed.count(), 1);
}

// The key number stands for a position on the keyboard: number 6 is "z" on the us layout and "y"
// on the de one. The last column tells a key without a name from one whose name is empty.
void X11PlatformTest::keyNameFollowsLayout_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<quint32>("keyNumber");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("present");
    QTest::newRow("us S") << "us" << 1u << "s" << true;
    QTest::newRow("us Z") << "us" << 6u << "z" << true;
    QTest::newRow("us semicolon") << "us" << 41u << ";" << true;
    QTest::newRow("de Z position") << "de" << 6u << "y" << true;
    QTest::newRow("de Y position") << "de" << 16u << "z" << true;
    QTest::newRow("de semicolon position") << "de" << 41u << QString::fromUtf8("ö") << true;
    QTest::newRow("Escape is a control character") << "us" << 53u << QString() << false;
    QTest::newRow("Return is a control character") << "us" << 36u << QString() << false;
    QTest::newRow("no such key") << "us" << 52u << QString() << false;
}

void X11PlatformTest::keyNameFollowsLayout() {
    QFETCH(QString, layout);
    QFETCH(quint32, keyNumber);
    QFETCH(QString, name);
    QFETCH(bool, present);
    if (QStandardPaths::findExecutable("setxkbmap").isEmpty())
        QSKIP("setxkbmap is not installed");
    // Set up before the layout changes, so a failing row still leaves the us layout for the cases
    // after it.
    const auto restore = qScopeGuard([] { run("setxkbmap", {"us"}); });
    // The layout is in place before the grabber is built, so this covers the layout found at the
    // start and not a change during the grabber's life.
    run("setxkbmap", {layout});
    X11KeyGrabber grabber;
    const std::optional<QString> found = grabber.keyName(keyNumber);
    QCOMPARE(found.has_value(), present);
    if (present)
        QCOMPARE(*found, name);
}

void X11PlatformTest::pointerMovesAreCoalesced() {
    X11PointerMonitor monitor;
    QVERIFY(monitor.available());
    QSignalSpy moved(&monitor, &X11PointerMonitor::moved);
    run("xdotool", {"mousemove", "500", "500"});
    QTest::qWait(100);
    // Drops whatever getting to the starting point may have reported, so that the count below
    // belongs to the burst alone.
    moved.clear();

    // 200 steps of one pixel in one burst.
    QStringList burst;
    for (int i = 0; i < 200; ++i)
        burst << "mousemove_relative"
              << "1"
              << "0";
    QElapsedTimer elapsed;
    elapsed.start();
    run("xdotool", burst);
    // The burst ends at x = 500 + 200 = 700. Waiting for that position shows that coalescing drops
    // steps in between but not the final one.
    QTRY_VERIFY(!moved.isEmpty() && moved.last().at(0).toPoint() == QPoint(700, 500));
    // The span includes the run of xdotool and the wait, so a slow machine raises the number of
    // reports allowed. Were the interval 50 ms, a span of 420 ms would allow 1 + 8 = 9.
    const qint64 span = elapsed.elapsed();
    const qsizetype reports = moved.count();
    // The first report comes at once, then no more than one per interval.
    QVERIFY2(reports <= 1 + span / X11PointerMonitor::interval.count(),
             qPrintable(QString("%1 reports in %2 ms").arg(reports).arg(span)));
    // Once the last position is out, no further report may trail behind it while the pointer
    // rests.
    QTest::qWait(100);
    QCOMPARE(moved.count(), reports);
    QCOMPARE(monitor.position(), QPoint(700, 500));
}

void X11PlatformTest::stillPointerReportsNothing() {
    X11PointerMonitor monitor;
    QSignalSpy moved(&monitor, &X11PointerMonitor::moved);
    QSignalSpy released(&monitor, &X11PointerMonitor::released);
    // A warp is no motion of the mouse either.
    run("xdotool", {"mousemove", "300", "300"});
    QTest::qWait(500);
    QCOMPARE(moved.count(), 0);
    QCOMPARE(released.count(), 0);
    // The position is right although no move was reported, so it cannot be merely the last one
    // signalled.
    QCOMPARE(monitor.position(), QPoint(300, 300));
}

void X11PlatformTest::releasesReportClicksNotWheel() {
    run("xdotool", {"mousemove", "400", "420"});
    X11PointerMonitor monitor;
    QSignalSpy released(&monitor, &X11PointerMonitor::released);
    // X reports the wheel as presses and releases of buttons 4 and 5; buttons 1 and 3 below are
    // real clicks.
    run("xdotool", {"click", "4", "click", "5"});
    QTest::qWait(200);
    QCOMPARE(released.count(), 0);
    run("xdotool", {"click", "1", "click", "3"});
    QTRY_COMPARE(released.count(), 2);
    QCOMPARE(released.at(0).at(0).toPoint(), QPoint(400, 420));
}

void X11PlatformTest::hotZonesFollowThePointer() {
    ScreenDisplays displays;
    const QString key = displays.displays().constFirst().key;
    X11HotZones zones(std::make_shared<X11PointerMonitor>(), displays);
    QSignalSpy entered(&zones, &HotZoneSensor::entered);
    QSignalSpy left(&zones, &HotZoneSensor::left);
    // This absolute move is a warp and reports nothing; it only sets the point from which the
    // relative moves below are counted.
    run("xdotool", {"mousemove", "600", "500"});
    QTest::qWait(100);
    QVERIFY(!zones.contains(key));

    // Raw events come only for relative motion: to (2, 4), in the 6 x 40 corner.
    run("xdotool", {"mousemove_relative", "--", "-598", "-496"});
    // 600 - 598 = 2 and 500 - 496 = 4, which is inside the corner.
    QTRY_COMPARE(entered.count(), 1);
    QCOMPARE(entered.at(0).at(0).toString(), key);
    QVERIFY(zones.contains(key));
    QVERIFY(!zones.contains(QStringLiteral("display-elsewhere")));
    // Each move inside says so again; its last pixel is still inside.
    run("xdotool", {"mousemove_relative", "3", "35"});
    // The pointer is now at (5, 39), the last column and the last row of the 6 x 40 zone.
    QTRY_COMPARE(entered.count(), 2);
    QCOMPARE(left.count(), 0);
    // One pixel to the right of it.
    run("xdotool", {"mousemove_relative", "1", "0"});
    // At (6, 39) the pointer is outside, because the zone's columns run from 0 to 5.
    QTRY_COMPARE(left.count(), 1);
    QCOMPARE(left.at(0).at(0).toString(), key);
    QVERIFY(!zones.contains(key));
    // Moves elsewhere say nothing.
    run("xdotool", {"mousemove_relative", "300", "300"});
    QTest::qWait(200);
    QCOMPARE(entered.count(), 2);
    QCOMPARE(left.count(), 1);
}

void X11PlatformTest::panelSurfaceFollowsItsWindow() {
    ScreenDisplays displays;
    const PanelDisplay display = displays.displays().constFirst();
    X11PanelWindow surface(std::make_shared<X11PointerMonitor>(), displays);
    X11WindowSystem windows;
    QSignalSpy entered(&surface, &PanelWindowSurface::entered);
    QSignalSpy left(&surface, &PanelWindowSurface::left);
    QRasterWindow panel;
    windows.applyLevel(panel, PanelWindowPolicy::Level::popUpMenu);
    const QRect frame(100, 100, 300, 400);
    surface.place(panel, frame, display);
    QCOMPARE(panel.geometry(), frame);

    run("xdotool", {"mousemove", "600", "300"});
    // This asks about any rectangle, whether or not a panel is shown there. The pointer at (600,
    // 300) is outside x 100 to 399 and inside x 500 to 699.
    QCOMPARE(surface.pointerWithin(frame), std::optional(false));
    QCOMPARE(surface.pointerWithin(QRect(500, 200, 200, 200)), std::optional(true));
    // Not shown: moves over its frame say nothing.
    run("xdotool", {"mousemove_relative", "--", "-300", "0"});
    // The pointer is at (300, 300), within the panel's frame, so the silence comes from the panel
    // being hidden and not from a miss.
    QTest::qWait(200);
    QCOMPARE(entered.count() + left.count(), 0);

    windows.orderFront(panel);
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Waits until the server has the window in place, so that the move below is judged against a
    // panel that is really there.
    QTRY_VERIFY(windowInfo(panel).contains("Absolute upper-left X:  100"));
    run("xdotool", {"mousemove_relative", "1", "0"});
    QTRY_COMPARE(entered.count(), 1);
    QCOMPARE(left.count(), 0);
    // Onto its first pixel to the right.
    run("xdotool", {"mousemove_relative", "99", "0"});
    // The pointer went from x = 301 to x = 400, while the frame's last column is 100 + 300 - 1 =
    // 399.
    QTRY_COMPARE(left.count(), 1);
    QCOMPARE(entered.count(), 1);
    // Judged against the frame as it is at the move.
    surface.place(panel, QRect(350, 100, 300, 400), display);
    QTRY_VERIFY(windowInfo(panel).contains("Absolute upper-left X:  350"));
    run("xdotool", {"mousemove_relative", "1", "0"});
    // At (401, 300) the pointer is inside the moved frame, which spans x 350 to 649. Judged
    // against the old frame it would still be outside and nothing would be reported.
    QTRY_COMPARE(entered.count(), 2);

    // A summon opens on the display under the pointer.
    const PanelDisplay leftHalf{"left", "Left", QRect(0, 0, 960, 1080), QRect(0, 0, 960, 1080)};
    const PanelDisplay rightHalf{"right", "Right", QRect(960, 0, 960, 1080),
                                 QRect(960, 0, 960, 1080)};
    // x = 401 lies in the left half, 0 to 959, and x = 1500 below in the right one. When the
    // pointer is on none of the displays given, the answer is empty and not a guess.
    QCOMPARE(surface.summonDisplay({leftHalf, rightHalf}), std::optional(leftHalf));
    run("xdotool", {"mousemove", "1500", "300"});
    QCOMPARE(surface.summonDisplay({leftHalf, rightHalf}), std::optional(rightHalf));
    QCOMPARE(surface.summonDisplay({leftHalf}), std::optional<PanelDisplay>());
}

void X11PlatformTest::clicksOutsideThePanel() {
    ScreenDisplays displays;
    const PanelDisplay display = displays.displays().constFirst();
    // The monitor is shared with the test, which can then emit its signal directly and place a
    // click at an exact moment between two changes of the panel.
    const auto pointer = std::make_shared<X11PointerMonitor>();
    X11PanelWindow surface(pointer, displays);
    X11WindowSystem windows;
    QSignalSpy outside(&surface, &PanelWindowSurface::clickedOutside);
    QSignalSpy released(pointer.get(), &X11PointerMonitor::released);
    QRasterWindow panel;
    windows.applyLevel(panel, PanelWindowPolicy::Level::popUpMenu);
    surface.place(panel, QRect(100, 100, 300, 400), display);
    windows.orderFront(panel);
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTRY_VERIFY(windowInfo(panel).contains("Map State: IsViewable"));

    // Inside the panel, and the wheel outside it, are no outside clicks. (The monitor asks where
    // the pointer is when it reads the release: each is read before the pointer moves on.)
    run("xdotool", {"mousemove", "200", "200", "click", "1"});
    // The spy tells when the monitor has read the release. Moving the pointer before that would
    // attach the new position to the old click.
    QTRY_COMPARE(released.count(), 1);
    // Outside clicks are decided a turn later, so this turn is needed for a wrong decision about
    // the inside click to show up in the count.
    QCoreApplication::processEvents();
    run("xdotool", {"mousemove", "800", "600", "click", "4", "click", "5"});
    QTest::qWait(200);
    QCOMPARE(outside.count(), 0);
    run("xdotool", {"click", "1"});
    QTRY_COMPARE(outside.count(), 1);

    // Judged on the next turn, against the frame as it is then: the click may have resized the
    // panel meanwhile.
    emit pointer->released(QPoint(600, 300));
    // The click at x = 600 is outside the frame as it is now, x 100 to 399, yet nothing may be
    // reported within the signal itself.
    QCOMPARE(outside.count(), 1);
    // The frame now spans x 100 to 799 and takes in the click at x = 600, so the turn below must
    // not count it. The click at x = 900 stays outside and does count, again one turn late.
    surface.place(panel, QRect(100, 100, 700, 400), display);
    QCoreApplication::processEvents();
    QCOMPARE(outside.count(), 1);
    emit pointer->released(QPoint(900, 300));
    QCOMPARE(outside.count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(outside.count(), 2);

    // Nothing while the panel is not shown.
    panel.hide();
    run("xdotool", {"click", "1"});
    QTest::qWait(200);
    QCOMPARE(outside.count(), 2);
}

void X11PlatformTest::activePidAndActivation() {
    needWindowManager();
    X11WindowSystem windows;
    QVERIFY(windows.available());
    QSignalSpy activated(&windows, &WindowSystem::activated);
    // Lists the process ids of the activated signals in order, so the comparisons catch a missing,
    // doubled or swapped report and not just a wrong last one.
    const auto pids = [&] {
        QList<int> pids;
        for (const QList<QVariant>& arguments : std::as_const(activated))
            pids.append(arguments.at(0).toInt());
        return pids;
    };
    Client other;
    const xcb_window_t first = other.window(4242, QRect(100, 100, 300, 200));
    // Waits for the window manager first; what the window system reports follows from the active
    // window it sets.
    QTRY_COMPARE(activeWindow(), first);
    QTRY_COMPARE(windows.activePid(), std::optional<qint32>(4242));
    QTRY_COMPARE(pids(), QList<int>({4242}));
    const xcb_window_t second = other.window(4343, QRect(500, 100, 300, 200));
    QTRY_COMPARE(activeWindow(), second);
    QCOMPARE(windows.activePid(), std::optional<qint32>(4343));
    QTRY_COMPARE(pids(), QList<int>({4242, 4343}));

    windows.activate(4242);
    QTRY_COMPARE(activeWindow(), first);
    QCOMPARE(windows.activePid(), std::optional<qint32>(4242));
    QTRY_COMPARE(pids(), QList<int>({4242, 4343, 4242}));

    // A process without windows is left alone.
    windows.activate(9999);
    // No window here claims process 9999. The wait gives a wrong activation time to show in the
    // active window or as a fourth signal.
    QTest::qWait(200);
    QCOMPARE(activeWindow(), first);
    QCOMPARE(pids().size(), 3);
}

void X11PlatformTest::fullScreenTest() {
    needWindowManager();
    X11WindowSystem windows;
    const QRect display(0, 0, 1920, 1080);
    Client other;
    const xcb_window_t big = other.window(4242, QRect(0, 0, 1900, 1060));
    QTRY_COMPARE(activeWindow(), big);
    // Nearly the whole display, yet not full-screen.
    QCOMPARE(windows.isFullScreen(display), std::optional(false));

    // Asks the window manager to set the full-screen state; -i makes wmctrl take the target as a
    // window id and not as a title.
    run("wmctrl", {"-i", "-r", QString::number(big), "-b", "add,fullscreen"});
    QTRY_COMPARE(windows.isFullScreen(display), std::optional(true));
    // Another display's frame is not covered.
    QCOMPARE(windows.isFullScreen(QRect(1920, 0, 1920, 1080)), std::optional(false));

    // A full-screen window behind an active ordinary one does not count.
    const xcb_window_t small = other.window(4343, QRect(100, 100, 300, 200));
    // The large window is still full-screen, so the answer depends on the active window and not on
    // whether some full-screen window exists.
    QTRY_COMPARE(activeWindow(), small);
    QCOMPARE(windows.isFullScreen(display), std::optional(false));
    windows.activate(4242);
    QTRY_COMPARE(windows.isFullScreen(display), std::optional(true));
}

void X11PlatformTest::compositedFollowsTheSelection() {
    X11WindowSystem windows;
    // Holds as long as nothing on the server owns the compositing selection, so this case must run
    // without a compositor.
    QVERIFY(!windows.composited());
    Client compositor;
    const xcb_window_t owner = compositor.window(4242, QRect(0, 0, 10, 10));
    // By convention a compositor owns the selection _NET_WM_CM_S0 for screen 0. Ownership belongs
    // to a window, so the client needs one; it ends when the client disconnects.
    xcb_set_selection_owner(compositor.connection(), owner,
                            X11Support::atom(compositor.connection(), "_NET_WM_CM_S0"),
                            XCB_CURRENT_TIME);
    xcb_flush(compositor.connection());
    QTRY_VERIFY(windows.composited());
}

void X11PlatformTest::levelsOnAHiddenWindow_data() {
    QTest::addColumn<PanelWindowPolicy::Level>("level");
    QTest::addColumn<bool>("overrideRedirect");
    QTest::newRow("always on top") << PanelWindowPolicy::Level::popUpMenu << true;
    QTest::newRow("among windows") << PanelWindowPolicy::Level::normal << false;
}

void X11PlatformTest::levelsOnAHiddenWindow() {
    QFETCH(PanelWindowPolicy::Level, level);
    QFETCH(bool, overrideRedirect);
    needWindowManager();
    X11WindowSystem windows;
    QRasterWindow panel;
    panel.setGeometry(120, 200, 300, 400);
    // The level is applied before the window is first shown, because a window manager looks at
    // override-redirect when a window is mapped.
    windows.applyLevel(panel, level);
    windows.orderFront(panel);
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTRY_VERIFY(windowInfo(panel).contains("Map State: IsViewable"));

    const QString info = windowInfo(panel);
    // With override-redirect the window manager leaves the window alone: no frame, no placing, no
    // focus. The normal level leaves it managed, and then the hints checked below matter.
    QVERIFY2(info.contains(overrideRedirect ? "Override Redirect State: yes"
                                            : "Override Redirect State: no"),
             qPrintable(info));
    // Exactly where it was put, under the window manager too.
    QVERIFY2(info.contains("Absolute upper-left X:  120"), qPrintable(info));
    QVERIFY2(info.contains("Absolute upper-left Y:  200"), qPrintable(info));
    QVERIFY(info.contains("Width: 300"));

    const QString props = properties(panel);
    QVERIFY2(props.contains("_NET_WM_STATE_SKIP_TASKBAR"), qPrintable(props));
    QVERIFY(props.contains("_NET_WM_STATE_SKIP_PAGER"));
    if (!overrideRedirect) {
        // 4294967295 is 0xFFFFFFFF, the value that means all desktops. The user-specified location
        // asks the window manager to keep the given position and not choose one.
        QVERIFY2(props.contains("_NET_WM_DESKTOP(CARDINAL) = 4294967295"), qPrintable(props));
        QVERIFY(props.contains("user specified location: 120, 200"));
    }
    // Shown without taking the focus from the program that has it.
    QVERIFY(windows.activePid() != QCoreApplication::applicationPid());
}

void X11PlatformTest::switchingLevelOnAShownWindow() {
    needWindowManager();
    X11WindowSystem windows;
    QRasterWindow panel;
    panel.setGeometry(150, 250, 300, 400);
    windows.applyLevel(panel, PanelWindowPolicy::Level::normal);
    windows.orderFront(panel);
    QTRY_VERIFY(windowInfo(panel).contains("Map State: IsViewable"));

    // The window starts as normal, so the three steps cover the way to the pop-up level, the way
    // back, and the way there a second time.
    for (const auto level : {PanelWindowPolicy::Level::popUpMenu, PanelWindowPolicy::Level::normal,
                             PanelWindowPolicy::Level::popUpMenu}) {
        windows.applyLevel(panel, level);
        QVERIFY(panel.isVisible());
        // The change may take the window off the screen for a moment, so the map state is polled
        // before the rest is read.
        QTRY_VERIFY(windowInfo(panel).contains("Map State: IsViewable"));
        const QString info = windowInfo(panel);
        const bool overrideRedirect = level == PanelWindowPolicy::Level::popUpMenu;
        QVERIFY2(info.contains(overrideRedirect ? "Override Redirect State: yes"
                                                : "Override Redirect State: no"),
                 qPrintable(info));
        // Checked after each switch, so a shift by the width of a window frame would show at the
        // first step and could not add up unnoticed.
        QVERIFY2(info.contains("Absolute upper-left X:  150"), qPrintable(info));
        QVERIFY2(info.contains("Absolute upper-left Y:  250"), qPrintable(info));
        QCOMPARE(panel.geometry(), QRect(150, 250, 300, 400));
    }
}

void X11PlatformTest::clickFocusesOnlyTheManagedWindow_data() {
    QTest::addColumn<PanelWindowPolicy::Level>("level");
    QTest::addColumn<bool>("takesFocus");
    QTest::newRow("always on top") << PanelWindowPolicy::Level::popUpMenu << false;
    QTest::newRow("among windows") << PanelWindowPolicy::Level::normal << true;
}

void X11PlatformTest::clickFocusesOnlyTheManagedWindow() {
    QFETCH(PanelWindowPolicy::Level, level);
    QFETCH(bool, takesFocus);
    needWindowManager();
    X11WindowSystem windows;
    Client other;
    // Gives the focus to another program first, so that it can be seen to stay there or move away.
    const xcb_window_t editor = other.window(4242, QRect(600, 600, 300, 200));
    QTRY_COMPARE(activeWindow(), editor);

    QRasterWindow panel;
    panel.setGeometry(100, 100, 300, 400);
    windows.applyLevel(panel, level);
    windows.orderFront(panel);
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Time for the window manager to give the new window the focus, which it must not do at either
    // level: showing the panel alone changes nothing.
    QTest::qWait(200);
    QCOMPARE(activeWindow(), editor);

    // (250, 300) is inside the panel and well clear of the editor, which starts at x = 600, so the
    // click cannot focus the editor by itself.
    run("xdotool", {"mousemove", "250", "300", "click", "1"});
    if (takesFocus) {
        QTRY_COMPARE(activeWindow(), xcb_window_t(panel.winId()));
    } else {
        // The focus is expected to stay, so there is no change to wait for; the fixed time lets a
        // wrong one happen.
        QTest::qWait(300);
        QCOMPARE(activeWindow(), editor);
    }
}

void X11PlatformTest::popUpMenuStaysAboveFullScreen() {
    needWindowManager();
    X11WindowSystem windows;
    Client other;
    const xcb_window_t movie = other.window(4242, QRect(0, 0, 800, 600));
    QTRY_COMPARE(activeWindow(), movie);
    run("wmctrl", {"-i", "-r", QString::number(movie), "-b", "add,fullscreen"});
    // The full-screen state has to be in effect before the panel opens, otherwise the window
    // manager could raise the movie afterwards and upset the comparison.
    QTRY_COMPARE(windows.isFullScreen(QRect(0, 0, 1920, 1080)), std::optional(true));

    QRasterWindow panel;
    panel.setGeometry(0, 0, 300, 1080);
    windows.applyLevel(panel, PanelWindowPolicy::Level::popUpMenu);
    windows.orderFront(panel);
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The movie sits in the window manager's frame while the panel is a direct child of the root;
    // stackPosition() brings both down to an index among the root's children.
    QTRY_VERIFY(stackPosition(xcb_window_t(panel.winId())) > stackPosition(movie));

    // The window manager restacks its windows when the focus moves; the panel stays on top.
    windows.activate(4242);
    // Asks for the activation a second way, through the window manager's own client tool, to
    // provoke another raise of the movie.
    run("wmctrl", {"-i", "-a", QString::number(movie)});
    QTest::qWait(300);
    QVERIFY(stackPosition(xcb_window_t(panel.winId())) > stackPosition(movie));
}

int main(int argc, char* argv[]) {
    // A private server (and, where one is installed, a window manager) for the whole run. It
    // outlives the application, whose connection must close first.
    XServerTesting::Session server(QSize(1920, 1080));
    // An empty display name means that no server could be started.
    const bool running = !server.display().isEmpty();
    if (running) {
        // Must come before the application is built, which connects to this display. The helper
        // programs and Client pick it up from the environment as well.
        qputenv("DISPLAY", server.display());
        server.startWindowManager();
    }
    // Without a server the xcb platform could not start and the program would end before a case
    // ran; on offscreen it gets as far as initTestCase(), which skips.
    qputenv("QT_QPA_PLATFORM", running ? "xcb" : "offscreen");
    QGuiApplication application(argc, argv);
    X11PlatformTest test(running, server.hasWindowManager());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11platform.moc"
