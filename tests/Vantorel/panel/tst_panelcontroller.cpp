/*
 * Drives a PanelController, and in some tests a whole AppDelegate, against a fake platform whose
 * clock moves only when a test advances it, so delays can be checked to the millisecond. A test
 * sets up displays, pointer, focus or lock state on the fakes, triggers a gesture, advances the
 * clock and then compares visibility, window geometry, window level, watched keys or pending
 * waits. Gestures reach the controller through the fakes' key, corner, surface and relay events or
 * by direct calls. The order matters: state that the opening reads, such as the summon display and
 * the pointer's place, has to be set before the gesture.
 */
#include "AppDelegate.h"
#include "AutostartEntry.h"
#include "DefaultsFile.h"
#include "DesktopPlatform.h"
#include "FakePanelPlatform.h"
#include "PanelController.h"
#include "PanelModel.h"
#include "PanelWindow.h"
#include "ShortcutRecorder.h"
#include "ViewTesting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

// The import has to stand at global scope, outside the unnamed namespace below. It pulls a
// statically linked QML plugin into the test binary, where nothing else would refer to it.
Q_IMPORT_QML_PLUGIN(VantorelPlugin)

namespace {

// With key 1 these modifiers make the standard shortcut, which a Desk holds from the start because
// its settings file begins empty.
constexpr quint32 ctrlAlt = BarShortcut::control | BarShortcut::option;
constexpr qint64 opening = 350; // slide 200 + content fade 150
// Closing runs in the opposite order: 100 ms in, the content is still fading, and 250 ms in, the
// window is already shrinking.
constexpr qint64 closing = 350;

// Nothing is reserved on this display, so frame and visible frame are equal. It also starts at the
// origin, which keeps the expected geometry in most tests free of offsets.
const PanelDisplay left{QStringLiteral("left"), QStringLiteral("Left"), QRect(0, 0, 1920, 1080),
                        QRect(0, 0, 1920, 1080)};
// The top 30 pixels are reserved here, so the visible frame starts at 30 and is 1050 high. The x
// offset of 1920 shows whether a position was computed for the right display or for the origin.
const PanelDisplay right{QStringLiteral("right"), QStringLiteral("Right"),
                         QRect(1920, 0, 1920, 1080), QRect(1920, 30, 1920, 1050)};

// Qt returns a 64-bit pid, while the relays and the fake window system carry 32 bits; the cast
// keeps both sides of a comparison the same type.
qint32 ownPid() {
    return qint32(QCoreApplication::applicationPid());
}

// Which relays are meant for this instance, by the pid they carry.
void relayRows() {
    QTest::addColumn<qint32>("pid");
    QTest::addColumn<bool>("meant");
    // The number just has to differ from this process's own pid; no process with that pid needs to
    // exist.
    QTest::newRow("another process") << ownPid() + 1 << false;
    QTest::newRow("whichever owns") << 0 << true;
    QTest::newRow("this process") << ownPid() << true;
}

// How many descriptors this process holds open on its mount table: the storage model keeps one
// while it watches for mounts.
int mountTableWatches() {
    int count = 0;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    // QDir::System is needed because descriptors may point at sockets, pipes and other targets
    // that a plain listing leaves out. The match is on the end of the link target, since the path
    // before it contains the pid. Each comparison adds 0 or 1 to the count.
    for (const QFileInfo& entry :
         descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        count += entry.symLinkTarget().endsWith(QStringLiteral("/mountinfo"));
    return count;
}

// A controller on fake displays, pointer sensors, keys and clock, with its own settings file.
struct Desk {
    // The members are declared in the order they depend on each other, and destruction runs in
    // reverse: hot key and controller go first, then the model, the settings, the fakes and last
    // the folder. Moving a member up or down can leave a reference to something already destroyed.
    QTemporaryDir folder;
    FakePanelPlatform fakes;
    PanelPlatform platform = fakes.platform();
    DefaultsFile defaults{QStringLiteral("studio.hushwell.vantorel"), folder.path()};
    // The model gets the same clock as the controller's platform, so one advance moves the
    // sampling loops and the panel's own delays together.
    PanelModel model{
        defaults,
        std::make_unique<AutostartEntry>(folder.path(), QStringLiteral("/usr/bin/vantorel")),
        DesktopPlatform::moduleSources(), *platform.clock};
    // Controller and hot key are pointers so that the constructor's body can fill in the fakes
    // before either of them is built.
    std::unique_ptr<PanelController> controller;
    std::unique_ptr<HotKey> hotKey;

    explicit Desk(bool alwaysOnTop = true) {
        // Both displays are in place before the controller is made, so it starts with them and
        // sees no display change.
        fakes.displays->list = {left, right};
        model.setAlwaysOnTop(alwaysOnTop);
        controller = std::make_unique<PanelController>(model, defaults, platform);
        // The handler captures this Desk by address, so a Desk has to stay where it was built. Its
        // press toggles, which is why the same shortcut both opens and closes the panel in these
        // tests.
        hotKey = HotKey::make(*platform.keys, defaults, [this] { controller->toggle(); });
    }

    void advance(qint64 milliseconds) { fakes.clock->advance(milliseconds); }
    void shortcut() { fakes.keys->press(1, ctrlAlt); }
    // The next summon opens on `display`, with the pointer over the panel's frame or not.
    void summonOn(const QString& display, bool overPanel) {
        // Both values are just stored on the fake and no event is sent, so an already open panel
        // does not notice the call.
        fakes.surface->summonOn = display;
        fakes.surface->within = overPanel;
    }
    // Opened by the shortcut, through to the end of the opening.
    void open(bool overPanel = true, const QString& display = QStringLiteral("left")) {
        // Call this with the panel closed: the shortcut toggles, so on an open panel it would
        // start the closing instead.
        summonOn(display, overPanel);
        shortcut();
        advance(opening);
    }
    // A move of the pointer as X11's sensors report it: the corner's news first, then the panel's
    // while its window is shown.
    void overPanel() {
        // Leaving the corner is reported even if the pointer was not in one, which lets a test
        // call this from wherever the pointer was before.
        fakes.hotZones->leave();
        panel(true);
    }
    void away() {
        fakes.hotZones->leave();
        panel(false);
    }
    // The corner lies outside the panel's frame, so entering it also counts as leaving the panel.
    // While a window is shown, the controller therefore gets both reports, in this order.
    void intoCorner(const QString& display) {
        fakes.hotZones->enter(display);
        panel(false);
    }
    // With no visible window there is nothing to send enter or leave events, so just the stored
    // answer changes and the next window starts from it. With a visible window the change arrives
    // as an event.
    void panel(bool over) {
        if (!controller->window() || !controller->window()->isVisible())
            fakes.surface->within = over;
        else if (over)
            fakes.surface->enter();
        else
            fakes.surface->leave();
    }
    // Without a window this is a null rectangle, so comparing against an expected frame fails
    // cleanly instead of dereferencing a null pointer.
    QRect geometry() const {
        return controller->window() ? controller->window()->geometry() : QRect();
    }
};

} // namespace

// Each private slot is a test, and a slot with the _data suffix supplies the rows for the test of
// the same name. Nearly all tests build their own Desk or delegate with a fresh temporary folder,
// so settings stored by one test do not reach the next.
class PanelControllerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ViewTesting::fixAppearance(); }
    // Qt Test calls this before every row, so the reduced motion that one test switches on is
    // undone before the next one runs.
    void init() { ViewTesting::fixAppearance(); }

    void shortcutOpensOnTheSummonDisplay_data() {
        QTest::addColumn<QString>("display");
        // The column ends 8 above the display's bottom. On the left that gives 1080 - 8 - 8 =
        // 1064, on the right 1080 - 30 - 8 = 1042.
        QTest::addColumn<QRect>("frame");
        // Without a panel along the top the column starts 8 below the display's top.
        QTest::newRow("left") << "left" << QRect(8, 8, 280, 1064);
        // A panel 30 high along the top: the column starts right under it.
        QTest::newRow("right") << "right" << QRect(1928, 30, 280, 1042);
    }
    void shortcutOpensOnTheSummonDisplay() {
        QFETCH(QString, display);
        QFETCH(QRect, frame);
        Desk desk;
        desk.summonOn(display, false);
        desk.shortcut();
        QVERIFY(desk.controller->visible());
        QVERIFY(desk.controller->animating());
        QVERIFY(desk.controller->expansion().isSummoned);
        QCOMPARE(desk.controller->screen()->key, display);
        // The window starts as a 40 by 24 seed at the final top left corner and grows from there,
        // so the origin is already right before the clock has moved.
        QCOMPARE(desk.geometry(), QRect(frame.topLeft(), QSize(40, 24)));
        QVERIFY(desk.controller->window()->isVisible());
        QVERIFY(desk.controller->window()->content());
        QCOMPARE(desk.fakes.windows->levels[desk.controller->window()],
                 PanelWindowPolicy::Level::popUpMenu);
        QVERIFY(!desk.model.contentVisible());

        desk.advance(opening);
        QVERIFY(!desk.controller->animating());
        QCOMPARE(desk.geometry(), frame);
        QCOMPARE(desk.controller->window()->content()->size(), QSizeF(frame.size()));
        // Every step of the slide went to the window system, on the panel's display.
        QCOMPARE(desk.fakes.surface->frames.first(), QRect(frame.topLeft(), QSize(40, 24)));
        QCOMPARE(desk.fakes.surface->frames.last(), frame);
        QCOMPARE(desk.fakes.surface->placedOn.count(display), desk.fakes.surface->placedOn.size());
        QVERIFY(desk.model.contentVisible());
        QVERIFY(desk.model.sampling());
        // Once the readers answer, the stats and storage loops sleep on this clock.
        QTRY_VERIFY(desk.fakes.clock->pending() >= 2);

        // The second press changes the state at once: the panel counts as hidden and sampling
        // stops while the window is still on screen. The window itself and the mounted modules go
        // when the closing has run.
        desk.shortcut();
        QVERIFY(!desk.controller->visible());
        QVERIFY(!desk.model.sampling());
        desk.advance(closing);
        QVERIFY(!desk.controller->window());
        QVERIFY(!desk.controller->animating());
        QVERIFY(!desk.model.modulesMounted());
        // Closed, nothing samples: once the memory is trimmed no wait is left on the clock.
        desk.advance(PanelMemoryRelief::trimDelay.count());
        QCOMPARE(desk.fakes.clock->pending(), 0);
    }

    // Free memory goes back at every rest, never while shown. Mapped file pages go back when the
    // launch has settled and again at the first close, which leaves what the first summon alone
    // used; never later, so later summons stay quick.
    void firstUseMemoryGoesBackUntilTheFirstClose_data() {
        QTest::addColumn<qint64>("summonAfter");
        QTest::addColumn<int>("releasedByFirstClose");
        // The first row lets the launch settle while hidden, so mapped pages are released there
        // and again at the first close, which makes 2. The second summons after 500 ms, before the
        // settling, so the first close is the sole release.
        QTest::newRow("rests hidden first") << qint64(-1) << 2;
        QTest::newRow("summoned before it settled") << qint64(500) << 1;
    }
    void firstUseMemoryGoesBackUntilTheFirstClose() {
        QFETCH(qint64, summonAfter);
        QFETCH(int, releasedByFirstClose);
        Desk desk;
        const qint64 settle = PanelMemoryRelief::launchSettleDelay.count();
        // A negative value means no early summon: the test then waits out the whole settle delay,
        // with a check 1 ms before its end to pin the exact moment.
        if (summonAfter >= 0) {
            desk.advance(summonAfter);
        } else {
            desk.advance(settle - 1);
            QCOMPARE(desk.fakes.firstUseMemoryReleased, 0);
            desk.advance(1);
            QCOMPARE(desk.fakes.memoryRelieved, 1);
            QCOMPARE(desk.fakes.firstUseMemoryReleased, 1);
            QCOMPARE(desk.fakes.clock->pending(), 0);
        }
        // This is 1 if the launch settled while hidden and 0 if the panel was summoned first, so
        // the later checks count from here rather than from zero.
        const int relievedBefore = desk.fakes.memoryRelieved;
        desk.open();
        // The panel stays open for a full settle delay, which shows that the launch's release does
        // not fire while it is shown.
        desk.advance(settle);
        QCOMPARE(desk.fakes.firstUseMemoryReleased, releasedByFirstClose - 1);
        desk.shortcut();
        desk.advance(closing);
        // The end of the closing alone releases nothing; the release follows after the trim delay,
        // checked next.
        QCOMPARE(desk.fakes.firstUseMemoryReleased, releasedByFirstClose - 1);
        desk.advance(PanelMemoryRelief::trimDelay.count());
        QCOMPARE(desk.fakes.memoryRelieved, relievedBefore + 1);
        QCOMPARE(desk.fakes.firstUseMemoryReleased, releasedByFirstClose);
        QCOMPARE(desk.fakes.clock->pending(), 0);

        // Each further open and close adds one return of free memory and leaves the mapped page
        // count alone. The extra settle delay in the wait would expose a late second release.
        for (int cycle = 1; cycle <= 2; ++cycle) {
            desk.open();
            desk.shortcut();
            desk.advance(closing + PanelMemoryRelief::trimDelay.count() + settle);
            QCOMPARE(desk.fakes.memoryRelieved, relievedBefore + 1 + cycle);
            QCOMPARE(desk.fakes.firstUseMemoryReleased, releasedByFirstClose);
        }
    }

    void cornerPause_data() {
        QTest::addColumn<qint64>("pause");
        QTest::addColumn<bool>("opens");
        // The two rows bracket the dwell, which is 300 ms: 200 is too short and 300 is just
        // enough.
        QTest::newRow("0.2 s") << qint64(200) << false;
        QTest::newRow("0.3 s") << qint64(300) << true;
    }
    void cornerPause() {
        QFETCH(qint64, pause);
        QFETCH(bool, opens);
        Desk desk;
        desk.intoCorner("left");
        desk.advance(pause);
        QCOMPARE(desk.controller->visible(), opens);
        if (opens) {
            // A panel opened from a corner is not marked as summoned, unlike one opened by the
            // shortcut.
            QVERIFY(!desk.controller->expansion().isSummoned);
            QCOMPARE(desk.controller->screen()->key, QStringLiteral("left"));
        }
        // In the short row this ends the corner visit before the dwell is over; in the long row it
        // starts the leave delay of the opened panel. Both have to end hidden.
        desk.away();
        desk.advance(1000);
        QVERIFY(!desk.controller->visible());
    }

    void movingInsideTheCornerKeepsTheDwell() {
        Desk desk;
        desk.intoCorner("left");
        desk.advance(200);
        // A second report from the same corner must not restart the count: 200 + 100 = 300 ms, so
        // the panel opens. A restarted count would stand at 100.
        desk.intoCorner("left");
        desk.advance(100);
        QVERIFY(desk.controller->visible());
    }

    void crossingToAnotherDisplaysCornerRestartsTheDwell() {
        Desk desk;
        desk.intoCorner("left");
        desk.advance(200);
        // Another display's corner starts from zero. After 100 ms the total in corners is 300, but
        // the right one has just 100 of it; 200 more complete its own 300.
        desk.intoCorner("right");
        desk.advance(100);
        QVERIFY(!desk.controller->visible());
        desk.advance(200);
        QVERIFY(desk.controller->visible());
        QCOMPARE(desk.controller->screen()->key, QStringLiteral("right"));
    }

    void noDwellWhileClosing() {
        Desk desk;
        desk.open();
        desk.shortcut();
        desk.intoCorner("left");
        // The pointer enters as the closing begins and stays for 750 ms, far longer than the
        // dwell. Even after the closing has ended, the earlier entry does not open the panel.
        desk.advance(closing + 400);
        QVERIFY(!desk.controller->visible());
    }

    void leavingAndReturningWithinTheDelayKeepsThePanel() {
        Desk desk;
        desk.open();
        desk.away();
        // 200 ms is inside the 300 ms leave delay, so returning cancels it. The following 500 ms
        // would have hidden the panel if the old count were still running.
        desk.advance(200);
        desk.overPanel();
        desk.advance(500);
        QVERIFY(desk.controller->visible());

        // The second leave gets the full delay again, nothing carried over from the first: still
        // visible at 299 ms, hidden at 300.
        desk.away();
        desk.advance(299);
        QVERIFY(desk.controller->visible());
        desk.advance(1);
        QVERIFY(!desk.controller->visible());
        desk.advance(closing);
        QVERIFY(!desk.controller->window());
    }

    void theDisplaysCornerHoldsThePanel() {
        Desk desk;
        desk.intoCorner("left");
        // The dwell of 300 ms comes first and the opening starts when it ends, so the panel is
        // fully open after the sum of both.
        desk.advance(300 + opening);
        // The corner lies above the column's top edge, outside its frame.
        desk.intoCorner("left");
        desk.advance(1000);
        QVERIFY(desk.controller->visible());
    }

    // Pinning switches off the leave delay but not Escape. It is written to the settings at once
    // and still holds for the next showing.
    void pinnedStaysAndEscapeStillCloses() {
        Desk desk;
        desk.open();
        desk.controller->togglePin();
        QVERIFY(desk.model.pinned());
        QCOMPARE(desk.defaults.value("keepsOpen"), QJsonValue(true));
        desk.away();
        desk.advance(5000);
        QVERIFY(desk.controller->visible());

        // The pointer has to be back over the panel before key 53, which is Escape in these tests,
        // because Escape is not watched while the pointer is elsewhere.
        desk.overPanel();
        desk.fakes.keys->press(53, 0);
        QVERIFY(!desk.controller->visible());
        desk.advance(closing);
        desk.open();
        QVERIFY(desk.controller->expansion().keepsOpen);
    }

    void escapeIsArmedOnlyOverThePanel() {
        Desk desk;
        desk.open(true);
        QVERIFY(desk.fakes.keys->watches(53));
        // Observed, never taken from the program that has the focus.
        QVERIFY(!desk.fakes.keys->holds(53, 0));
        desk.away();
        QVERIFY(!desk.fakes.keys->watches(53));
        desk.overPanel();
        QVERIFY(desk.fakes.keys->watches(53));

        // While a shortcut is being recorded, Escape must not close the panel, although the
        // pointer is over it. Once recording ends, the same press closes it and the key is no
        // longer watched.
        desk.model.setRecording(true);
        desk.fakes.keys->press(53, 0);
        QVERIFY(desk.controller->visible());
        desk.model.setRecording(false);
        desk.fakes.keys->press(53, 0);
        QVERIFY(!desk.controller->visible());
        QVERIFY(!desk.fakes.keys->watches(53));
    }

    void shortcutWhileClosingReopensFromTheSeed_data() {
        QTest::addColumn<qint64>("into");
        // At 100 ms the window still has its full size, at 250 ms it is part of the way down.
        // Reopening has to start from the same seed in both cases.
        QTest::newRow("content fading") << qint64(100);
        QTest::newRow("window shrinking") << qint64(250);
    }
    void shortcutWhileClosingReopensFromTheSeed() {
        QFETCH(qint64, into);
        Desk desk;
        desk.open(false);
        desk.shortcut();
        desk.advance(into);
        QVERIFY(desk.controller->animating());
        PanelWindow* window = desk.controller->window();
        QVERIFY(window);

        desk.shortcut();
        QVERIFY(desk.controller->visible());
        // The window being closed is reused, not replaced. It jumps back to the 40 by 24 seed
        // instead of growing from the size it had reached.
        QCOMPARE(desk.controller->window(), window);
        QCOMPARE(desk.geometry(), QRect(8, 8, 40, 24));
        desk.advance(opening);
        QCOMPARE(desk.geometry(), QRect(8, 8, 280, 1064));
        QVERIFY(desk.model.sampling());
        QVERIFY(desk.model.modulesMounted());
        // The interrupted closing would have removed the window by now. That it is still there
        // shows that the old closing was cancelled and not just overtaken.
        desk.advance(2000);
        QVERIFY(desk.controller->window());
    }

    void reducedMotionFadesTheWindowInPlace() {
        ViewTesting::fixAppearance({.reduceMotion = true});
        Desk desk;
        desk.shortcut();
        // With reduced motion the frame is final from the first moment and opacity is what
        // changes, so nothing slides.
        QCOMPARE(desk.geometry(), QRect(8, 8, 280, 1064));
        QCOMPARE(desk.controller->window()->opacity(), 0.0);
        desk.advance(150);
        QCOMPARE(desk.controller->window()->opacity(), 1.0);
        desk.advance(150);
        QVERIFY(desk.model.sampling());
        desk.shortcut();
        // Closing is shorter here, at 300 ms instead of 350, because the 200 ms of sliding is
        // replaced by a 150 ms fade.
        desk.advance(closing - 50);
        QVERIFY(!desk.controller->window());
    }

    // With the settings open the panel drops to the normal level, stops watching Escape and
    // ignores the pointer leaving, so it does not vanish during work in another window.
    void settingsSuppressTheLeaveTimerAndEscape() {
        Desk desk;
        desk.open();
        desk.controller->settingsOpened();
        QCOMPARE(desk.fakes.windows->levels[desk.controller->window()],
                 PanelWindowPolicy::Level::normal);
        QVERIFY(!desk.fakes.keys->watches(53));
        desk.away();
        desk.advance(2000);
        QVERIFY(desk.controller->visible());

        // The pointer left long ago, so closing the settings starts the leave delay now: the panel
        // is hidden 300 ms later, not at once and not never.
        desk.controller->settingsClosed();
        QCOMPARE(desk.fakes.windows->levels[desk.controller->window()],
                 PanelWindowPolicy::Level::popUpMenu);
        desk.advance(300);
        QVERIFY(!desk.controller->visible());
    }

    void summonRelay_data() { relayRows(); }
    void summonRelay() {
        QFETCH(qint32, pid);
        QFETCH(bool, meant);
        Desk desk;
        desk.controller->summoned(pid);
        QCOMPARE(desk.controller->visible(), meant);
        if (meant) {
            const int fronts = desk.fakes.windows->ordersFront;
            // A relayed summon does not toggle. On an open panel it brings the window to the front
            // exactly once and leaves it visible.
            desk.controller->summoned(pid);
            QVERIFY(desk.controller->visible());
            QCOMPARE(desk.fakes.windows->ordersFront, fronts + 1);
        }
    }

    void focusGoesBackToThePreviousApplication_data() {
        QTest::addColumn<bool>("switchesMeanwhile");
        QTest::newRow("stays") << false;
        QTest::newRow("switches to a third application") << true;
    }
    void focusGoesBackToThePreviousApplication() {
        QFETCH(bool, switchesMeanwhile);
        Desk desk(false);
        desk.fakes.windows->running = {4242, 5555};
        desk.fakes.windows->active = 4242;
        desk.open();
        QCOMPARE(desk.fakes.windows->levels[desk.controller->window()],
                 PanelWindowPolicy::Level::normal);
        // This has to come before the focus moves to this process: the application active at the
        // click is the one that gets the focus back.
        desk.controller->activateFromPanelClick();
        desk.fakes.windows->focus(ownPid());
        // Going to 5555 and back means 4242 is no longer where the user came from, so the close
        // activates nobody.
        if (switchesMeanwhile) {
            desk.fakes.windows->focus(5555);
            desk.fakes.windows->focus(ownPid());
        }
        desk.shortcut();
        desk.advance(closing);
        QCOMPARE(desk.fakes.windows->activations,
                 switchesMeanwhile ? QList<qint32>() : QList<qint32>{4242});
    }

    // Whether a click lies outside the panel, and the wait for it to reach the panel first, are
    // the window system's (tst_x11platform); here is what the panel makes of it.
    void outsideClick_data() {
        QTest::addColumn<bool>("alwaysOnTop");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<bool>("knowsFullScreen");
        QTest::addColumn<bool>("hides");
        QTest::newRow("full-screen space") << false << true << true << true;
        QTest::newRow("ordinary space") << false << false << true << false;
        QTest::newRow("always on top") << true << true << true << false;
        QTest::newRow("space unknown") << false << true << false << false;
    }
    // The click hides the panel just when three things hold: it is not kept on top, a full-screen
    // window covers the display and the platform can tell. Where the platform cannot tell, the
    // panel stays.
    void outsideClick() {
        QFETCH(bool, alwaysOnTop);
        QFETCH(bool, fullScreen);
        QFETCH(bool, knowsFullScreen);
        QFETCH(bool, hides);
        Desk desk(alwaysOnTop);
        if (fullScreen)
            desk.fakes.windows->fullScreen.insert(left.frame);
        desk.fakes.windows->knowsFullScreen = knowsFullScreen;
        // The panel is pinned so that the click alone can hide it. The first row shows that an
        // outside click in a full-screen space wins over the pin.
        desk.controller->togglePin();
        desk.open();
        desk.fakes.surface->clickOutside();
        QCOMPARE(!desk.controller->visible(), hides);
    }

    void alwaysOnTopChangesTheLevelAtOnce() {
        Desk desk;
        desk.open();
        desk.model.setAlwaysOnTop(false);
        // Here the controller is told by hand to reread the mode; in
        // viewRequestsReachTheController changing the model is enough.
        desk.controller->applyWindowMode();
        QCOMPARE(desk.fakes.windows->levels[desk.controller->window()],
                 PanelWindowPolicy::Level::normal);
        QVERIFY(!desk.controller->window()->policy.alwaysOnTop);
    }

    void displayRemovedHidesThePanel() {
        Desk desk;
        desk.open(false, "right");
        // No time passes between the removal and the checks: the window goes immediately, without
        // the closing animation.
        desk.fakes.displays->set({left});
        QVERIFY(!desk.controller->visible());
        QVERIFY(!desk.controller->window());
    }

    // Undocked right after a summon: the opening ends with the display, and the corner still
    // works afterwards.
    void displayRemovedWhileOpeningLeavesTheCornerWorking() {
        Desk desk;
        desk.summonOn("right", false);
        desk.shortcut();
        desk.advance(50);
        QVERIFY(desk.controller->animating());
        desk.fakes.displays->set({left});
        QVERIFY(!desk.controller->visible());
        QVERIFY(!desk.controller->animating());
        desk.intoCorner("left");
        desk.advance(300);
        QVERIFY(desk.controller->visible());
        QCOMPARE(desk.controller->screen()->key, QStringLiteral("left"));
    }

    void nothingOpensWhileLocked_data() {
        QTest::addColumn<bool>("byCorner");
        QTest::newRow("shortcut") << false;
        QTest::newRow("corner") << true;
    }
    void nothingOpensWhileLocked() {
        QFETCH(bool, byCorner);
        Desk desk;
        desk.fakes.lock->isLocked = true;
        // One gesture for both rows. The corner needs its 300 ms dwell before it can be judged,
        // while the shortcut acts within the call.
        const auto summon = [&] {
            if (byCorner) {
                desk.intoCorner("left");
                desk.advance(300);
            } else {
                desk.shortcut();
            }
        };
        summon();
        QVERIFY(!desk.controller->visible());
        QVERIFY(!desk.controller->window());
        // Unlocked, the same gesture opens it.
        desk.fakes.lock->isLocked = false;
        // The pointer leaves first so that the next corner entry is a new visit with a dwell of
        // its own.
        desk.away();
        desk.advance(100);
        summon();
        QVERIFY(desk.controller->visible());
    }

    void lockingClosesAtOnce() {
        Desk desk;
        desk.open();
        // Pinning shows that a lock overrides keepsOpen.
        desk.controller->togglePin();
        QVERIFY(desk.controller->window()->isVisible());
        desk.fakes.lock->lock();
        QVERIFY(!desk.controller->visible());
        // Either outcome is accepted, a window already gone or one merely hidden; what counts is
        // that nothing stays on screen.
        QVERIFY(!desk.controller->window() || !desk.controller->window()->isVisible());
        QVERIFY(!desk.controller->animating());
        QVERIFY(!desk.model.sampling());
    }

    void displayRearrangedMovesThePanelAtOnce() {
        Desk desk;
        desk.summonOn("right", false);
        desk.shortcut();
        desk.advance(100);
        // The copy moves to the display's top and loses the reserved strip: visibleFrame takes
        // over the moved frame before both heights drop to 900.
        PanelDisplay moved = right;
        moved.frame.moveTo(1920, 0);
        moved.visibleFrame = moved.frame;
        moved.frame.setHeight(900);
        moved.visibleFrame.setHeight(900);
        desk.fakes.displays->set({left, moved});
        QVERIFY(desk.controller->visible());
        QVERIFY(!desk.controller->animating());
        // The move came 100 ms into the 200 ms slide, yet the final frame is set at once: 8 from
        // the top and 900 - 8 - 8 = 884 high. The check after another second shows that the old
        // slide does not write over it.
        QCOMPARE(desk.geometry(), QRect(1928, 8, 280, 884));
        QVERIFY(desk.model.contentVisible());
        QVERIFY(desk.model.sampling());
        desk.advance(1000);
        QCOMPARE(desk.geometry(), QRect(1928, 8, 280, 884));
    }

    void widthDragIsClampedAndStored() {
        Desk desk;
        desk.open();
        // 280 - 100 = 180 lies below the smallest width, so the panel stops at 220. The false
        // marks a drag still under way.
        desk.controller->resize(-100, false);
        QCOMPARE(desk.geometry(), QRect(8, 8, 220, 1064));
        // Offsets count from the width at the start of the drag, not from the last step: 280 + 40
        // = 320, where counting from 220 would give 260. The true ends the drag and stores the
        // width, so the next 10 start from 320.
        desk.controller->resize(40, true);
        QCOMPARE(desk.geometry(), QRect(8, 8, 320, 1064));
        QCOMPARE(desk.defaults.value("panelWidth"), QJsonValue(320));
        desk.controller->resize(10, true);
        QCOMPARE(desk.geometry(), QRect(8, 8, 330, 1064));
    }

    void heightDragKeepsTheTopAndIsRememberedPerDisplay() {
        Desk desk;
        desk.open();
        // 1064 - 400 = 664, with the top edge staying at 8. The right display keeps its full 1042,
        // and the left one gets its 664 back when the panel returns there.
        desk.controller->resizeHeight(-400, true);
        QCOMPARE(desk.geometry(), QRect(8, 8, 280, 664));
        desk.shortcut();
        desk.advance(closing);
        desk.open(false, "right");
        QCOMPARE(desk.geometry(), QRect(1928, 30, 280, 1042));
        desk.shortcut();
        desk.advance(closing);
        desk.open(true, "left");
        QCOMPARE(desk.geometry(), QRect(8, 8, 280, 664));
        desk.controller->resetHeight();
        QCOMPARE(desk.geometry(), QRect(8, 8, 280, 1064));
    }

    void aDragHoldsThePanelOpen() {
        Desk desk;
        desk.open();
        // An unfinished drag blocks the leave delay even with the pointer away. When the drag ends
        // the delay begins, and 300 ms later the panel is hidden.
        desk.controller->resize(30, false);
        desk.away();
        desk.advance(1000);
        QVERIFY(desk.controller->visible());
        desk.controller->resize(30, true);
        desk.advance(300);
        QVERIFY(!desk.controller->visible());
    }

    void layoutChangeResizesTheOpenPanel() {
        Desk desk;
        desk.open();
        desk.controller->changeLayout(PanelLayout::horizontal);
        QCOMPARE(desk.model.layout(), PanelLayout::horizontal);
        // The horizontal layout spans the display less 8 on both sides, 1920 - 16 = 1904. The
        // layout also survives a close and reopen.
        QCOMPARE(desk.geometry(), QRect(8, 8, 1904, 320));
        desk.shortcut();
        desk.advance(closing);
        desk.open();
        QCOMPARE(desk.geometry(), QRect(8, 8, 1904, 320));
    }

    void hotKeyActsOnlyForTheCurrentShortcut() {
        Desk desk;
        QVERIFY(desk.hotKey->registered());
        const auto other = *BarShortcut::make(40, BarShortcut::control | BarShortcut::shift);
        // A successful replacement gives up the old grab. The old combination then has to do
        // nothing even if a press of it still arrives, which is why the signal is sent below
        // without going through the fake's press.
        QVERIFY(desk.hotKey->replace(other));
        QVERIFY(!desk.fakes.keys->holds(1, ctrlAlt));
        // A press of the old combination still queued arrives after the switch.
        emit desk.fakes.keys->pressed(1, ctrlAlt);
        QVERIFY(!desk.controller->visible());
        desk.fakes.keys->press(40, BarShortcut::control | BarShortcut::shift);
        QVERIFY(desk.controller->visible());
    }

    // Termination clears what the panel showed, stops watching volumes, ends the pending waits
    // and no longer reacts to the pointer or to sleep and wake.
    void terminationTearsDown() {
        QTemporaryDir folder;
        FakePanelPlatform fakes;
        fakes.displays->list = {left, right};
        DefaultsFile defaults{QStringLiteral("studio.hushwell.vantorel"), folder.path()};
        // The count is taken before the delegate exists, so descriptors held by anything else in
        // the process do not disturb the comparison.
        const int watchesBefore = mountTableWatches();
        AppDelegate delegate(
            defaults, fakes.platform(),
            std::make_unique<AutostartEntry>(folder.path(), QStringLiteral("/usr/bin/vantorel")),
            DesktopPlatform::moduleSources());
        delegate.applicationDidFinishLaunching();
        QCOMPARE(mountTableWatches(), watchesBefore + 1);

        StorageStats& storage = *delegate.model().storageStats();
        StoragePresentation shown;
        shown.read = QStringLiteral("1.2 MB/s");
        shown.backup = QStringLiteral("Idle");
        // Gives the storage view something to lose, since an empty display could not show that
        // termination clears it.
        storage.apply(shown);
        fakes.hotZones->enter("left");
        // The corner's pause and the wait for the launch to settle.
        QCOMPARE(fakes.clock->pending(), 2);

        delegate.applicationWillTerminate();
        QCOMPARE(storage.displayed(), StoragePresentation());
        QCOMPARE(mountTableWatches(), watchesBefore);
        QCOMPARE(fakes.clock->pending(), 0);
        fakes.hotZones->enter("left");
        fakes.clock->advance(1000);
        QVERIFY(!delegate.controller().visible());
        QCOMPARE(fakes.clock->pending(), 0);
        // Sleep no longer reaches the delegate.
        storage.apply(shown);
        fakes.sleep->sleep();
        QCOMPARE(storage.displayed(), shown);
    }

    // The views' requests go through the model's signals to the controller and the delegate.
    void viewRequestsReachTheController() {
        QTemporaryDir folder;
        FakePanelPlatform fakes;
        fakes.displays->list = {left, right};
        // The pointer is placed over the panel before the summon, so the leave delay does not
        // interfere with the series of drags.
        fakes.surface->within = true;
        DefaultsFile defaults{QStringLiteral("studio.hushwell.vantorel"), folder.path()};
        AppDelegate delegate(
            defaults, fakes.platform(),
            std::make_unique<AutostartEntry>(folder.path(), QStringLiteral("/usr/bin/vantorel")),
            DesktopPlatform::moduleSources());
        delegate.applicationDidFinishLaunching();
        PanelModel& model = delegate.model();
        PanelController& controller = delegate.controller();
        delegate.summoned(0);
        fakes.clock->advance(opening);

        // Each finished drag builds on the one before: width 280 + 40 = 320, height 1064 - 400 =
        // 664, then the corner changes both to 300 and 764. The reset restores the height of 1064
        // and keeps the width of 300.
        model.resizeDragged(40, true);
        QCOMPARE(controller.window()->geometry(), QRect(8, 8, 320, 1064));
        model.resizeHeightDragged(-400, true);
        QCOMPARE(controller.window()->geometry(), QRect(8, 8, 320, 664));
        model.resizeCornerDragged(-20, 100, true);
        QCOMPARE(controller.window()->geometry(), QRect(8, 8, 300, 764));
        model.resetHeightRequested();
        QCOMPARE(controller.window()->geometry(), QRect(8, 8, 300, 1064));
        model.pinPressed();
        QVERIFY(model.pinned());
        QCOMPARE(defaults.value("keepsOpen"), QJsonValue(true));
        model.setAlwaysOnTop(false);
        QCOMPARE(fakes.windows->levels[controller.window()], PanelWindowPolicy::Level::normal);
        // The spy has to be connected before the press, as it does not see signals sent earlier.
        QSignalSpy settings(&delegate, &AppDelegate::settingsRequested);
        model.settingsPressed();
        QCOMPARE(settings.size(), 1);
        emit model.layoutRequested(PanelLayout::horizontal);
        QCOMPARE(controller.window()->geometry(), QRect(8, 8, 1904, 320));
    }

    void nothingOpensWithoutASummonDisplay() {
        Desk desk;
        desk.fakes.surface->summonOn = QStringLiteral("projector");
        desk.shortcut();
        QVERIFY(!desk.controller->visible());
        QVERIFY(!desk.controller->window());
        // The relay is accepted because pid 0 fits any instance, so the result is true even though
        // no display was found to open on.
        QVERIFY(desk.controller->summoned(0));
        QVERIFY(!desk.controller->visible());
        QVERIFY(desk.fakes.surface->frames.isEmpty());
    }

    // The corner's own display, wherever a summon would open.
    void aCornerOpensOnItsDisplay() {
        Desk desk;
        desk.summonOn("left", false);
        // The summon display is set to the left one on purpose: a corner opening that wrongly
        // asked for it would end up there.
        desk.intoCorner("right");
        desk.advance(300);
        QVERIFY(desk.controller->visible());
        QCOMPARE(desk.controller->screen()->key, QStringLiteral("right"));
        QCOMPARE(desk.fakes.surface->placedOn.constFirst(), QStringLiteral("right"));
    }

    // A pause that ends with the pointer already out of the corner opens nothing, even when no
    // move out of it was reported yet.
    void theCornerIsAskedAgainWhenThePauseEnds() {
        Desk desk;
        desk.intoCorner("left");
        desk.advance(200);
        // Clears the corner without reporting a move, so the controller can learn of it just by
        // asking again when the 300 ms are over.
        desk.fakes.hotZones->corner.reset();
        desk.advance(100);
        QVERIFY(!desk.controller->visible());
    }

    // Where the platform sees the pointer only over the panel: a panel summoned with the pointer
    // elsewhere stays until the pointer has passed through it; Escape is watched only once the
    // pointer is seen over it.
    void withoutAGlobalPointerTheLeaveWaitsForTheFirstVisit() {
        Desk desk;
        // An empty value means the platform cannot say where the pointer is. Treating it as
        // outside would hide the panel during the long wait below, and treating it as inside would
        // arm Escape too early.
        desk.fakes.surface->within = std::nullopt;
        desk.shortcut();
        QVERIFY(!desk.fakes.keys->watches(53));
        desk.advance(opening + 5000);
        QVERIFY(desk.controller->visible());
        desk.fakes.surface->entered();
        QVERIFY(desk.fakes.keys->watches(53));
        // A pin toggled twice keeps what the surface said last.
        desk.controller->togglePin();
        desk.controller->togglePin();
        desk.advance(1000);
        QVERIFY(desk.controller->visible());
        QVERIFY(desk.fakes.keys->watches(53));
        // After the first visit the usual 300 ms leave delay applies, with the same boundary as on
        // platforms that know the pointer at all times.
        desk.fakes.surface->left();
        QVERIFY(!desk.fakes.keys->watches(53));
        desk.advance(299);
        QVERIFY(desk.controller->visible());
        desk.advance(1);
        QVERIFY(!desk.controller->visible());
    }

    // A new window starts with the pointer where the platform says now, not where it was over
    // the last one.
    void theNextShowingForgetsTheLastHover() {
        Desk desk;
        desk.open(true);
        desk.fakes.keys->press(53, 0);
        QVERIFY(!desk.controller->visible());
        desk.advance(closing);
        // The platform now gives no answer for the new window. If the hover from the last showing
        // were kept, Escape would be watched here.
        desk.fakes.surface->within = std::nullopt;
        desk.shortcut();
        QVERIFY(!desk.fakes.keys->watches(53));
    }

    // Where keys cannot be watched, Escape comes through the panel's own window.
    void escapeInThePanelWindowCloses() {
        Desk desk;
        desk.fakes.keys->watchable = false;
        desk.open(true);
        QVERIFY(!desk.fakes.keys->watches(53));
        QVERIFY(!desk.controller->escapeArmed());
        // The key goes straight to the window, since there is no watched key to deliver it.
        QTest::keyClick(desk.controller->window(), Qt::Key_Escape);
        QVERIFY(!desk.controller->visible());
    }

    // Focus goes back only when the window system names the window that has it, at the click and
    // at the close.
    void focusReturnNeedsTheWindowSystemToTell_data() {
        QTest::addColumn<bool>("toldAtClick");
        QTest::addColumn<bool>("toldAtClose");
        QTest::addColumn<QList<qint32>>("activations");
        QTest::newRow("told both times") << true << true << QList<qint32>{4242};
        QTest::newRow("not told at the click") << false << true << QList<qint32>();
        QTest::newRow("not told at the close") << true << false << QList<qint32>();
    }
    void focusReturnNeedsTheWindowSystemToTell() {
        QFETCH(bool, toldAtClick);
        QFETCH(bool, toldAtClose);
        Desk desk(false);
        desk.fakes.windows->running = {4242};
        desk.fakes.windows->focus(4242);
        // The active application is cleared just before the click, so there is nothing to remember
        // and nothing to give the focus back to.
        if (!toldAtClick)
            desk.fakes.windows->active.reset();
        desk.open();
        desk.controller->activateFromPanelClick();
        // At the close the controller has to see that this process still has the focus. Without
        // that answer it activates nobody, since the user may already be elsewhere.
        desk.fakes.windows->active = toldAtClose ? std::optional(ownPid()) : std::nullopt;
        desk.shortcut();
        desk.advance(closing);
        QVERIFY(!desk.controller->window());
        QTEST(desk.fakes.windows->activations, "activations");
    }

    // Where the desktop binds shortcuts itself nothing is grabbed and nothing is wrong: the
    // desktop's binding launches the program, whose relay summons the panel.
    void aDesktopThatBindsShortcutsItself_data() {
        QTest::addColumn<bool>("desktopBinds");
        QTest::newRow("grabbed here") << false;
        QTest::newRow("bound by the desktop") << true;
    }
    void aDesktopThatBindsShortcutsItself() {
        QFETCH(bool, desktopBinds);
        QTemporaryDir folder;
        FakePanelPlatform fakes;
        fakes.displays->list = {left, right};
        fakes.keys->desktopBinds = desktopBinds;
        // Also where the combination is held elsewhere.
        fakes.keys->heldElsewhere.insert({1, ctrlAlt});
        DefaultsFile defaults{QStringLiteral("studio.hushwell.vantorel"), folder.path()};
        AppDelegate delegate(
            defaults, fakes.platform(),
            std::make_unique<AutostartEntry>(folder.path(), QStringLiteral("/usr/bin/vantorel")),
            DesktopPlatform::moduleSources());
        delegate.applicationDidFinishLaunching();
        // If the desktop does not bind shortcuts, the hot key exists although its combination is
        // taken, and the failed grab appears as an error in the model. If the desktop does, there
        // is no hot key, no grab and no error.
        QCOMPARE(delegate.hotKey() != nullptr, !desktopBinds);
        QCOMPARE(fakes.keys->calls.filter(QStringLiteral("grab")).isEmpty(), desktopBinds);
        QCOMPARE(delegate.model().shortcutError().has_value(), !desktopBinds);
        QCOMPARE(delegate.recorder()->desktopBindsShortcuts(), desktopBinds);
        // Recording a new shortcut makes no sense where the desktop owns the binding, so begin
        // leaves the model out of recording there.
        delegate.recorder()->begin();
        QCOMPARE(delegate.model().recording(), !desktopBinds);
        delegate.recorder()->end();

        fakes.summons->summon(0);
        QVERIFY(delegate.controller().visible());
        fakes.clock->advance(opening);
        fakes.surface->enter();
        QVERIFY(fakes.keys->watches(53));
    }

    // The relayed verbs act only in the instance they are meant for.
    void relayedVerbs_data() { relayRows(); }
    void relayedVerbs() {
        QFETCH(qint32, pid);
        QFETCH(bool, meant);
        QTemporaryDir folder;
        FakePanelPlatform fakes;
        fakes.displays->list = {left, right};
        DefaultsFile defaults{QStringLiteral("studio.hushwell.vantorel"), folder.path()};
        AppDelegate delegate(
            defaults, fakes.platform(),
            std::make_unique<AutostartEntry>(folder.path(), QStringLiteral("/usr/bin/vantorel")),
            DesktopPlatform::moduleSources());
        delegate.applicationDidFinishLaunching();
        fakes.summons->toggle(pid);
        QCOMPARE(delegate.controller().visible(), meant);
        fakes.clock->advance(opening);
        // For the instance that is meant, this second toggle closes the panel again; for another
        // pid nothing was open. Both rows therefore reach the next step hidden.
        fakes.summons->toggle(pid);
        fakes.clock->advance(closing);
        QVERIFY(!delegate.controller().visible());

        // Pid 0 opens the panel in both rows, so the hide that follows has something to act on and
        // just its pid decides the result.
        fakes.summons->summon(0);
        fakes.clock->advance(opening);
        fakes.summons->hide(pid);
        fakes.clock->advance(closing);
        QCOMPARE(delegate.controller().visible(), !meant);
    }

    void hotKeyKeepsTheOldShortcutWhenTheNewOneIsTaken() {
        Desk desk;
        // The new combination is already held by someone else, so its grab fails. The old grab and
        // the reported shortcut both have to survive, or the user would be left without a working
        // one.
        desk.fakes.keys->heldElsewhere.insert({40, BarShortcut::command});
        QVERIFY(!desk.hotKey->replace(*BarShortcut::make(40, BarShortcut::command)));
        QVERIFY(desk.fakes.keys->holds(1, ctrlAlt));
        QCOMPARE(desk.hotKey->shortcut(), BarShortcut::standard());
    }
};

// The test class is defined in this source and carries Q_OBJECT, so its generated moc code has to
// be included below the class, where the definition is complete.
QTEST_MAIN(PanelControllerTest)
#include "moc_FakePanelPlatform.cpp"
#include "tst_panelcontroller.moc"
